#pragma once

#include <QFrame>
#include <QPointer>
#include <QStringList>
#include <vector>

class GridWidget;
class QLabel;
class QListWidget;
class QPushButton;

// The panel "显 示" opens to hide and show the columns of a result grid. It lists the grid's
// columns by their header captions under "显示" (width not 0) and "不显示" (width 0); "确 定"
// turns the lists back into column widths. It touches only the grid's widths, never the
// database: the window's SaveGridLayout keeps them when it closes.
//
// A window creates one panel (hidden) and calls open() from its 显 示 button with the grid the
// button serves; a window with two grids passes whichever grid its pressed button serves.
class ColumnChooser : public QFrame {
    Q_OBJECT
public:
    explicit ColumnChooser(QWidget* parent);

    QLabel* Label5[2];      // "显示", "不显示"
    QListWidget* List1;     // shown columns
    QListWidget* List2;     // hidden columns
    QPushButton* Command12; // ">" shown → hidden
    QPushButton* Command13; // "<" hidden → shown
    QPushButton* Command10; // 确 定
    QPushButton* Command11; // 取 消

    // Fills both lists from the grid as it stands and shows the panel over it.
    void open(GridWidget& grid);
    // The grid the panel edits (the one last opened on), or nullptr.
    GridWidget* grid() const { return grid_; }
    // The object name of that grid ("MSH1", "MSH2"), empty before the first open.
    QString ChooserGridName() const;

    void moveToHidden(); // ">"
    void moveToShown();  // "<"
    void apply();        // 确 定
    void cancel();       // 取 消

signals:
    // After 确 定 has set the grid's widths.
    void applied(GridWidget* grid);

private:
    static void moveSelected(QListWidget& from, QListWidget& to);
    void placeOverGrid();

    QPointer<GridWidget> grid_;
};

// The widths 确 定 gives the columns: a width from 0 to 9 twips becomes 800 (a column brought
// back, or one too narrow to see), then every column whose header equals a caption of the hidden
// list becomes 0. Other widths, the never-set -1 included, stay as they are.
std::vector<int> chosenColumnWidths(const std::vector<int>& widths, const QStringList& headers,
                                    const QStringList& hiddenCaptions);
