// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/edit_level.h"

#include "editor/editor.h"
#include "shell/report.h"

// Opens the level before start-up, then runs the editor even if its pictures fail; each path
// returns 0.
int editLevel(Game& game, Editor& editor, const StartOptions& options) {
    editor.open();
    if (!startUp(game, options)) return 0;
    if (!editor.loadPictures()) reportError("Fehler beim Laden der Bilder des Editors");
    editor.run();
    return 0;
}
