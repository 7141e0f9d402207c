#pragma once
// The program's own icon, drawn as the installed desktop icon shows it (data/statorium.svg): a
// histogram with the fitted bell curve over it. Drawn in code, so that no image plugin is needed.

#include <QIcon>

/// The icon at the usual sizes, for every window and the About window.
QIcon programIcon();
