// The small master-data windows (仓库档案, 类型管理) laid out at the size of a maximised window:
// the buttons keep their own width whether the tips are shown or not, the list takes the width,
// and the warehouse list's 序号 column has the grid's own width.

#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "fixture.h"
#include "masterdata/windows/type_list_window.h"
#include "masterdata/windows/warehouse_window.h"
#include "seed.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

struct SmallWindow {
    QWidget* window;
    QList<QPushButton*> buttons;
    QGroupBox* tips;
    GridWidget* grid;
};

SmallWindow parts(Fbdck& w) { return {&w, {w.Command5, w.Command1, w.Command2, w.Command3, w.Command4}, w.Frame1, w.MSH1}; }
SmallWindow parts(Fbdlx& w) { return {&w, {w.Command5, w.Command1, w.Command2, w.Command3, w.Command4}, w.Frame1, w.MSH1}; }

using Check = std::function<void(const SmallWindow&)>;

template <class Window> void atMaximisedSize(const Check& check)
{
    Window w;
    w.resize(1920, 1000);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    check(parts(w));
}

} // namespace

class SmallWindowsLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void buttonsKeepTheirWidth_data()
    {
        QTest::addColumn<bool>("warehouses");
        QTest::addColumn<QString>("showTips");
        QTest::newRow("仓库档案, tips hidden") << true << "0";
        QTest::newRow("仓库档案, tips shown") << true << "1";
        QTest::newRow("类型管理, tips hidden") << false << "0";
        QTest::newRow("类型管理, tips shown") << false << "1";
    }
    void buttonsKeepTheirWidth()
    {
        QFETCH(bool, warehouses);
        QFETCH(QString, showTips);
        TestDb t;
        loginState().ShowTips = showTips;
        const Check check = [](const SmallWindow& s) {
            for (QPushButton* b : s.buttons) {
                // A button is as wide as its caption needs, never the spare width of the window.
                QVERIFY2(b->width() <= std::max(b->sizeHint().width(), 120), qPrintable(b->objectName()));
            }
            QVERIFY(!s.tips->isVisible() || s.tips->width() <= s.tips->sizeHint().width());
            // The list below takes the window's width.
            QVERIFY(s.grid->width() > s.window->width() * 9 / 10);
        };
        if (warehouses)
            atMaximisedSize<Fbdck>(check);
        else
            atMaximisedSize<Fbdlx>(check);
    }

    void warehouseNumberColumnHasTheGridsWidth()
    {
        TestDb t;
        seed::warehouse(t, "北库");
        atMaximisedSize<Fbdck>([](const SmallWindow& s) {
            QCOMPARE(s.grid->TextMatrix(0, 0), QStringLiteral("序号"));
            QCOMPARE(s.grid->ColWidth(0), -1);
            QCOMPARE(s.grid->columnWidth(0), s.grid->columnWidth(2));
            QVERIFY(s.grid->columnWidth(0) < 200);
        });
    }
};

QTEST_MAIN(SmallWindowsLayoutTest)
#include "test_small_windows_layout.moc"
