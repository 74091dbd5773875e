/*
 * Moves one-shot presses between the EdgeFlags buffer and a tick's ControlInput. applyEdgeFlags
 * copies the buffer into the input. holdPresses first folds a frame's own presses into the buffer,
 * then clears them from the input by applying default flags.
 */
#include "core/control_input.h"

namespace dv {

void applyEdgeFlags(const EdgeFlags& e, bool interactive, ControlInput& in) {
    in.enterExit = e.enterExit;
    in.jump = e.jump;
    in.sprintTap = e.sprintTap;
    in.shove = e.shove;
    in.punch = e.punch;
    in.climb = e.climb;
    in.weaponMode = e.weaponMode;
    in.toggleSuppressor = e.toggleSuppressor;
    in.refuel = e.refuel;
    // confirm is an int32 in the flags but a byte in the input, so any non-zero value becomes 1.
    in.confirm = e.confirm != 0;
    in.confirm2 = e.confirm2;
    in.cancel = e.cancel;
    in.useItem = e.useItem;
    in.weaponStep = e.weaponStep;
    in.itemStep = e.itemStep;
    in.menuStep = e.menuStep;
    in.menuPick = e.menuPick;
    in.interactive = interactive ? 1 : 0;
}

void holdPresses(ControlInput& in, EdgeFlags& e) {
    e.enterExit |= in.enterExit;
    e.jump |= in.jump;
    e.sprintTap |= in.sprintTap;
    e.shove |= in.shove;
    e.punch |= in.punch;
    e.climb |= in.climb;
    e.weaponMode |= in.weaponMode;
    e.toggleSuppressor |= in.toggleSuppressor;
    e.refuel |= in.refuel;
    if (in.confirm) e.confirm = 1;
    e.confirm2 |= in.confirm2;
    e.cancel |= in.cancel;
    e.useItem |= in.useItem;
    // For the step fields, the latest non-zero press replaces any earlier one rather than adding
    // to it. menuPick is kept unless it is -1.
    if (in.weaponStep) e.weaponStep = in.weaponStep;
    if (in.itemStep) e.itemStep = in.itemStep;
    if (in.menuStep) e.menuStep = in.menuStep;
    if (in.menuPick >= 0) e.menuPick = in.menuPick;
    // Default flags zero every one-shot field and set menuPick to -1. Held controls and the
    // interactive byte stay as they were.
    EdgeFlags cleared;
    applyEdgeFlags(cleared, in.interactive != 0, in);
}

}
