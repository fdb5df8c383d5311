#pragma once

// Created of MainWindow: shape, themed look, focus, the start colour.
void OnMainCreated();
