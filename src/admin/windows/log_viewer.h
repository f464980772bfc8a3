/*
 * Declares the operation-log child window: its public search and export actions, the widgets it
 * builds, and the private load and header helpers. layoutCode names the stored grid layout shared
 * by load and closingWork, and the window maximizes on activation.
 */
#pragma once

#include "common/windows/child_window.h"

class GridWidget;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// 系统操作日志: shows, searches and exports the operation log.
class Fbdusjl : public ChildWindow {
    Q_OBJECT
public:
    explicit Fbdusjl(QWidget* parent = nullptr);

    static QString layoutCode() { return QStringLiteral("fbdusjl"); }

    // 查询 and 导出.
    void search();
    void exportGrid();

    GridWidget* MSH1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    // Text1[0] start date, Text1[1] end date, Text1[2] content filter.
    QLineEdit* Text1[3] = {};
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QGroupBox* Frame2 = nullptr;

protected:
    void closingWork() override;
    bool maximizesOnActivation() const override { return true; }

private:
    void load();
    void SetLogGridHeaders();
};
