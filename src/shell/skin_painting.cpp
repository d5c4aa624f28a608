#include "shell/skin_painting.h"

namespace quorvel {

bool TakeFirstErase(bool& firstErase) {
  if (!firstErase) return false;
  firstErase = false;
  return true;
}

PaintPlan PlanPaint(bool iconic, bool wasMinimized, bool installing) {
  PaintPlan plan;
  if (iconic) {
    plan.drawIcon = true;
    return plan;
  }
  plan.skinRedraws = (wasMinimized ? 1 : 0) + (installing ? 1 : 0);
  return plan;
}

}  // namespace quorvel
