/*
 * Builds the tips group box with one word-wrapped label per line, each owned by the frame; the
 * caller parents and places it.
 */
#include "common/windows/tips_frame.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

QGroupBox* makeTipsFrame(QWidget* parent, const QString& objectName, const QStringList& lines)
{
    auto* frame = new QGroupBox(QStringLiteral("操作要点或解释"), parent);
    frame->setObjectName(objectName);
    auto* layout = new QVBoxLayout(frame);
    // An empty list gives the titled frame with no labels.
    for (const QString& line : lines) {
        auto* label = new QLabel(line, frame);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    return frame;
}
