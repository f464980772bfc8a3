#pragma once

#include <QGroupBox>

class GridWidget;
class QComboBox;
class QLineEdit;
class QPushButton;

// The frame "历史核销记录查询" of the write-off window: lists past write-offs by number, shows the
// records of one number and reverses a whole number.
class HistoryFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit HistoryFrame(QWidget* parent = nullptr);

    static QString detailLayoutCode() { return QStringLiteral("fywwlhxmsh3"); }

    // Resets the list (4 columns, widths 1500 and 2100 for the first two, no saved widths).
    void InitWriteOffListGrid();
    // Resets the detail (12 columns) and applies the user's saved widths.
    void InitWriteOffDetailGrid();
    // Shown by 历史查询: the six boxes emptied, write-off dates from 30 days ago to tomorrow.
    void open();

    void search();        // 查 询
    void showDetail();    // the list's current row moved, or a click on the list
    void reverse();       // 反核销
    void clearBoxes();    // 清 空

    QGroupBox* Frame2 = nullptr;
    QLineEdit* Text1[6] = {};
    QComboBox* Combo2[2] = {};
    QPushButton* Command6 = nullptr;  // 反核销
    QPushButton* Command7 = nullptr;  // 退 出
    QPushButton* Command8 = nullptr;  // 查 询
    QPushButton* Command9 = nullptr;  // 清 空
    QPushButton* Command10 = nullptr; // 导 出 the detail
    QPushButton* Command13 = nullptr; // 导 出 the list
    GridWidget* MSH3 = nullptr;       // the list
    GridWidget* MSH2 = nullptr;       // the detail

private:
    // Reads the detail of a list row into MSH2; false when the database failed.
    bool fillDetail(int row);

    int detailRow_ = 0; // the list row whose records MSH2 shows; 0 none
};
