// The one Enter chain, by real key presses and releases: it moves on an Enter that went down and
// came up in the same box, passes by hidden and disabled boxes, stops in an empty box where the
// chain wants it filled, and runs its finish after the last box. On the real windows: a refusal
// closed with Enter leaves the cursor in the box it named, and Enter in an open drop-down picks
// the item and moves one box on.
#include "common/windows/enter_chain.h"
#include "common/windows/prompt.h"
#include "fixture.h"
#include "keyboard.h"
#include "printing/windows/template_designer_window.h"
#include "seed.h"
#include "stock/windows/flow_report_window.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {
QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

// Message boxes as the user meets them: modal, closed by a key. Each box is closed by an Enter
// press, as a user does; the release comes up in whatever has the cursor afterwards.
class ModalPrompt : public RecordingPrompt {
public:
    void message(QWidget* parent, const QString& text, const QString& title, Prompt::Icon icon) override
    {
        RecordingPrompt::message(parent, text, title, icon);
        QMessageBox box(parent);
        box.setText(text);
        QTimer::singleShot(0, &box, [&box] {
            QTest::keyPress(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return);
        });
        box.exec();
    }
};

struct ChainWindow {
    QWidget window;
    QLineEdit* a = new QLineEdit(&window);
    QLineEdit* b = new QLineEdit(&window);
    QLineEdit* c = new QLineEdit(&window);
    QComboBox* list = new QComboBox(&window);
    QLineEdit* outside = new QLineEdit(&window);
    int finished = 0;

    explicit ChainWindow(EnterChain::From from = EnterChain::From::AnyBox)
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{a, b, c, list, outside})
            layout->addWidget(w);
        a->setObjectName("a");
        b->setObjectName("b");
        c->setObjectName("c");
        list->setObjectName("list");
        outside->setObjectName("outside");
        list->addItems({"甲", "乙", "丙"});
        auto* chain = new EnterChain(&window, {a, b, c, list}, from);
        chain->setFinish([this] { ++finished; });
        window.show();
    }
};
} // namespace

class EnterChainTest : public QObject {
    Q_OBJECT
private slots:
    void movesOnlyOnItsOwnEnter()
    {
        ChainWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.a->setFocus();
        QTest::keyClick(w.a, Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("b"));
        // Enter went down elsewhere (a menu, a message box) and comes up here: nothing moves.
        QTest::keyPress(w.outside, Qt::Key_Return);
        QTest::keyRelease(w.b, Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("b"));
        // Down here, then the cursor left before it came up.
        QTest::keyPress(w.b, Qt::Key_Return);
        w.outside->setFocus();
        w.b->setFocus();
        QTest::keyRelease(w.b, Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("b"));
        // A held key moves once, when it comes up.
        QTest::keyPress(w.b, Qt::Key_Return);
        for (int i = 0; i < 3; ++i) {
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QApplication::sendEvent(w.b, &up);
            QApplication::sendEvent(w.b, &down);
        }
        QCOMPARE(focusName(), QStringLiteral("b"));
        QTest::keyRelease(w.b, Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("c"));
    }

    void passesHiddenAndDisabledBoxesAndFinishes()
    {
        ChainWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.b->hide();
        w.c->setEnabled(false);
        w.a->setFocus();
        QTest::keyClick(w.a, Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("list"));
        QCOMPARE(w.finished, 0);
        QTest::keyClick(w.list, Qt::Key_Return);
        QCOMPARE(w.finished, 1);
    }

    void filledBoxesOnly()
    {
        ChainWindow w(EnterChain::From::FilledBox);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.a->setFocus();
        QTest::keyClick(w.a, Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("a"));
        QTest::keyClicks(w.a, "7");
        QTest::keyClick(w.a, Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("b"));
    }

    // 进销存流量查询: a start date that is no date, 查 询 by Enter, the refusal closed by Enter.
    void refusalClosedWithEnterKeepsItsBox()
    {
        TestDb t;
        seed::warehouse(t, "一号仓库");
        auto modal = std::make_shared<ModalPrompt>();
        const auto recording = Prompt::install(modal);
        Fckkcjxc w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Text1_0->setText("2024-13-40");
        w.Text1_1->setFocus();
        QTest::keyClick(w.Text1_1, Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("Command1"));
        QTest::keyPress(w.Command1, Qt::Key_Return);
        QTest::keyRelease(w.Command1, Qt::Key_Return); // 查 询, refused; the box is closed by an Enter press
        QCOMPARE(modal->texts(), QStringList({"日期格式不对！！正确的为：YYYY-MM-DD"}));
        QVERIFY(keyboardBackTo(&w));
        QCOMPARE(focusName(), QStringLiteral("Text1(0)"));
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return); // that Enter comes up
        QCOMPARE(focusName(), QStringLiteral("Text1(0)"));
        QTest::keyClicks(QApplication::focusWidget(), "2024-1-1");
        QCOMPARE(w.Text1_0->text(), QStringLiteral("2024-1-1"));
        Prompt::install(recording);
    }

    // 打印设置: Enter in the open drop-down of 打印内容 picks the item and moves on to 字体 only.
    void enterInOpenDropDownMovesOneBox()
    {
        TestDb t;
        Fbddy w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Combo1[0]->setFocus();
        w.Combo1[0]->setEditText(QStringLiteral("出库单"));
        QTest::keyClick(w.Combo1[0], Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("Combo2"));
        w.Combo2->showPopup();
        QAbstractItemView* drop = w.Combo2->view();
        QTRY_VERIFY(drop->isVisible());
        drop->setCurrentIndex(w.Combo2->model()->index(2, 0));
        QTest::keyPress(drop, Qt::Key_Return);
        QTRY_VERIFY(!drop->isVisible());
        QVERIFY(keyboardBackTo(&w));
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.Combo2->currentIndex(), 2);
        QCOMPARE(focusName(), QStringLiteral("Combo1(1)"));
    }
};

QTEST_MAIN(EnterChainTest)
#include "test_enter_chain.moc"
