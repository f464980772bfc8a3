/*
 * Builds and updates tick vectors for the rights tree, with one slot per node of rightsNodes() and
 * slot 0 unused. spreadTick walks up through the parents and down through the children with
 * setSubtree. ticksFromRows starts from every right ticked and lays the stored rows over it.
 */
#include "admin/rights_cascade.h"

#include "common/rights_tree.h"

namespace {
// This is one slot more than the nodes, because slot 0 belongs to no node.
size_t tickSlots() { return rightsNodes().size() + 1; }

// Recurses into every node whose parent is index, and scans the whole node list once for each
// visited node.
void setSubtree(RightsTicks& ticks, int index, bool ticked)
{
    for (const RightsNode& n : rightsNodes()) {
        if (n.parent == index) {
            ticks[size_t(n.index)] = ticked;
            setSubtree(ticks, n.index, ticked);
        }
    }
}
} // namespace

RightsTicks noRightsTicks() { return RightsTicks(tickSlots(), false); }

RightsTicks allRightsTicks()
{
    RightsTicks ticks(tickSlots(), true);
    // Slot 0 is no node, so it stays false even when every right is granted.
    ticks[0] = false;
    return ticks;
}

RightsTicks spreadTick(RightsTicks ticks, int selected)
{
    const RightsNode* node = rightsNodeByIndex(selected);
    // An unknown index, or a vector of the wrong size, comes back unchanged.
    if (!node || ticks.size() != tickSlots())
        return ticks;
    const bool ticked = ticks[size_t(selected)];
    if (ticked) {
        // The upward walk stops at a parent of 0, so slot 1 is set outright as the root.
        ticks[1] = true;
        for (int up = node->parent; up != 0; up = rightsNodeByIndex(up)->parent)
            ticks[size_t(up)] = true;
    }
    setSubtree(ticks, selected, ticked);
    return ticks;
}

RightsTicks ticksFromRows(const std::vector<std::pair<int, int>>& rows)
{
    RightsTicks ticks = allRightsTicks();
    for (const auto& [index, check] : rows) {
        // A row for an unknown node, or with a check other than 0 or 1, is ignored, and that node
        // stays ticked.
        if (rightsNodeByIndex(index) && (check == 0 || check == 1))
            ticks[size_t(index)] = check == 1;
    }
    return ticks;
}
