#pragma once

#include <utility>
#include <vector>

// The ticks of the rights tree, by node index: element i is node i (1..34), element 0 unused.
using RightsTicks = std::vector<bool>;

RightsTicks noRightsTicks();
RightsTicks allRightsTicks();

// The spreading after a check box of the tree changed, applied to the selected node as it now
// stands: a ticked node ticks the root, every ancestor and every descendant; a cleared node
// clears every descendant. Ancestors are never cleared; nothing else changes.
RightsTicks spreadTick(RightsTicks ticks, int selected);

// A user's ticks from his rows (sonindex, soncheck): a user without rows has every right, so
// every node starts ticked and each row then sets its own node.
RightsTicks ticksFromRows(const std::vector<std::pair<int, int>>& rows);
