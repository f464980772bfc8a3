#pragma once

#include "common/windows/child_window.h"
#include "writeoff/open_lines.h"

#include <utility>
#include <vector>

class GridWidget;
class HistoryFrame;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// 借出归还核销: a customer's open issue and receipt lines side by side, matched by 自动核销 and 核销,
// offset by 红蓝对冲, with the history of past write-offs in a frame over the grids.
class Fywwlhx : public ChildWindow {
    Q_OBJECT
public:
    explicit Fywwlhx(QWidget* parent = nullptr);

    void pickCustomer();   // Combo1 picked
    void autoWriteOff();   // 自动核销
    void writeOff();       // 核销
    void offset();         // 红蓝对冲
    void openHistory();    // 历史查询
    // Places grid i's tick box on its current row and shows that row's tick.
    void placeTickBox(int i);
    // The tick box of grid i was toggled.
    void tickToggled(int i, bool checked);

    void InitOpenLineGrids();

    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check1 = nullptr; // tick box of MSH1[0]
    QCheckBox* Check2 = nullptr; // tick box of MSH1[1]
    GridWidget* MSH1[2] = {};    // open issue lines, open receipt lines
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command11 = nullptr;
    QPushButton* Command12 = nullptr;
    HistoryFrame* Frame1 = nullptr;

protected:
    void closingWork() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    OpenLineRows rowsOf(int i) const;
    void showRows(int i, OpenLineRows rows);
    QCheckBox* tickBox(int i) const { return i == 0 ? Check1 : Check2; }
    void hideTickBoxes();
    void moveTickBox(int i);
    void runMatching();
    void placeHistoryFrame();
    // While the history frame is shown, Tab passes by the controls it covers.
    void coverByHistoryFrame(bool covered);

    int tickRow_[2] = {0, 0}; // the grid row whose tick each box shows
    QString shownCustomer_;   // the customer whose lines the grids show
    std::vector<std::pair<QWidget*, Qt::FocusPolicy>> underHistoryFrame_;
};
