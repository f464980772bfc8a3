#pragma once

#include <QStringList>

class QGroupBox;
class QWidget;

// The frame "操作要点或解释" with one line of text per tip. The window shows it at its load only
// when the tips parameter is on.
QGroupBox* makeTipsFrame(QWidget* parent, const QString& objectName, const QStringList& lines);
