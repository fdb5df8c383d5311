/*
 * Runs the update check from a timer tick: DecideUpdate turns the downloaded bytes into two
 * independent optional results, and CheckForUpdate carries them out in order.
 */
#include "update/update_check.h"

#include "mainwindow/main_window_units.h"
#include "runtime/codepage.h"
#include "runtime/runtime.h"
#include "update/update_text.h"

void OnUpdateTimer()
{
    WriteUnitProperty(时钟2, Property::Interval, 0);  // once per run: no tick while the check waits
    CheckForUpdate();
}

void CheckForUpdate()
{
    const UpdateDecision decision = DecideUpdate(ReadUrl(UpdateAddress));
    // Without a status link, the control keeps its existing caption and target.
    if (const auto& link = decision.statusLink) {
        WriteUnitProperty(超级链接框4, Property::Caption, link->caption);
        WriteUnitProperty(超级链接框4, Property::LinkTarget, link->target);
    }
    if (const auto& notice = decision.newerVersion) {
        ShowMessageBox(notice->prompt, 64, Gbk(u8"更新提示！"));
        OpenAddress(notice->releaseAddress);
    }
}
