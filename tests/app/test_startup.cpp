// Start-up: Qt's own texts (a box's right-click menu, the file dialog) read Chinese once the
// program has prepared its application object; without Qt's translation file it starts as before.
#include "app/startup.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
QStringList contextMenuTexts()
{
    QLineEdit box(QStringLiteral("甲"));
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    return texts;
}

QStringList fileDialogTexts()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList texts;
    for (QPushButton* b : dialog.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
        texts << b->text();
    for (QLabel* l : dialog.findChildren<QLabel*>())
        if (!l->text().isEmpty())
            texts << l->text();
    return texts;
}
} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    // Runs first: a folder without the file leaves Qt's texts as they are.
    void missingTranslationStartsAsBefore()
    {
        QTemporaryDir empty;
        QVERIFY(!installQtTranslation(empty.path()));
        QVERIFY(contextMenuTexts().join(' ').contains(QStringLiteral("Copy")));
    }

    void qtTextsReadChinese()
    {
        prepareApplication();
        const QString menu = contextMenuTexts().join(' ');
        const QString dialog = fileDialogTexts().join(' ');
        for (const char* english : {"Undo", "Copy", "Paste", "Select All"})
            QVERIFY2(!menu.contains(QLatin1String(english)), qPrintable(menu));
        for (const char* english : {"Look in", "File name", "Save", "Cancel"})
            QVERIFY2(!dialog.contains(QLatin1String(english)), qPrintable(dialog));
        QVERIFY2(menu.contains(QStringLiteral("复制")), qPrintable(menu));
        QVERIFY2(dialog.contains(QStringLiteral("取消")), qPrintable(dialog));
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
