// SPDX-License-Identifier: GPL-3.0-or-later
// What the rules of a play frame did, shown in a fixed order: every sound, the
// panel's score, the break-ups and the glides, and a death last, which blocks until
// its animation and its waits are over. Nothing flips before the death, so the order
// within the frame is the order the player sees and hears.
#include "play/game.h"
#include "play/side_panel.h"

void Game::playSounds(const PlayEvent& event) {
    switch (event.kind) {
        case PlayEventKind::Bounce: sound.playEffect(EffectBounce); break;
        case PlayEventKind::StoneCleared:
            sound.playEffect(EffectStoneRemoved);
            if (event.lastStone) sound.playEffect(EffectLevelDone);
            break;
        case PlayEventKind::StonePushed: sound.playEffect(EffectStonePushed); break;
        case PlayEventKind::BallDied: sound.playEffect(EffectBallDeath); break;
    }
}

void Game::presentEvents() {
    for (const PlayEvent& event : events) playSounds(event);
    for (const PlayEvent& event : events)
        if (event.kind == PlayEventKind::StoneCleared) showPanelNumber(event.score, PanelScore);
    for (const PlayEvent& event : events)
        if (event.kind == PlayEventKind::StoneCleared) showBreakUp(event.cell);
    for (const PlayEvent& event : events)
        if (event.kind == PlayEventKind::StonePushed) showPushGlide(event);
    for (const PlayEvent& event : events)
        if (event.kind == PlayEventKind::BallDied) showBallDeath(event);
}
