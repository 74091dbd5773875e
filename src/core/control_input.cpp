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

}
