#pragma once

#include "common/windows/child_window.h"

// The help page "操作指南": the program's work flow as a chart and the guidance lines.
class Fhelpzn : public ChildWindow {
    Q_OBJECT
public:
    explicit Fhelpzn(QWidget* parent = nullptr);
};

// The flow chart, drawn with boxes and arrows.
class FlowChart : public QWidget {
    Q_OBJECT
public:
    explicit FlowChart(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
