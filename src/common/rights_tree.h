#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Db;

// One node of the fixed rights tree. Index 1..34 is the building order, parent 0 for the root.
struct RightsNode {
    int index;
    QString path;
    QString caption;
    int parent;
};

const std::vector<RightsNode>& rightsNodes();
const RightsNode* rightsNodeByIndex(int index);
// Node indexes in the save order: depth first from the root, children in index order.
std::vector<int> rightsSaveOrder();

// The paths the logged-in user is refused (soncheck 0), ordered by path descending.
QStringList refusedPaths(Db& db, const QString& userKey);
// Whether the user is refused the given path (a row with soncheck 0 exists).
bool isRefused(Db& db, const QString& userKey, const QString& path);
// The user's rows as (sonindex, soncheck) pairs, in the database's order.
std::vector<std::pair<int, int>> readUserRights(Db& db, const QString& userKey);
// Replaces the user's rows with one row per node in the save order, in one transaction that
// first checks the user still exists; false (nothing written) when he does not.
// tickedByIndex[index] says whether a node is granted.
bool replaceUserRights(Db& db, const QString& userKey, const std::vector<bool>& tickedByIndex);
