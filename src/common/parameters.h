#pragma once

#include <QString>
#include <vector>

class Db;

// The value of one parameter row of bdcombo (key matched ignoring case), or the default when
// there is no row. The first overload opens its own connection.
QString ReadParameter(const QString& key, const QString& defaultValue);
QString ReadParameter(Db& db, const QString& key, const QString& defaultValue);

// One parameter key with the caption beside its box on the parameter window.
struct ParameterDef {
    QString key;          // stored key, lower case ("check10", "text16")
    QString caption;      // the label on the window
    QString defaultValue; // value when no row exists
};

// The 45 parameter keys in the order the save writes them: check10..check111, text10..text111,
// text20..text217, text30, text4, text31.
const std::vector<ParameterDef>& parameterDefs();

// Copies the switches into the login state, in the order the main window reads them.
void loadLoginParameters(Db& db);

// The parameter save: deletes every parameter row and writes the given values (key, value) in
// one transaction, so that a failure leaves the old rows and two saves never interleave.
struct ParameterValue {
    QString key;
    QString value;
};
void saveParameters(Db& db, const std::vector<ParameterValue>& values);
