// SPDX-License-Identifier: MIT
// A box's buttons carry words only, and building and showing a box reads
// nothing of the desktop's icon themes: when Qt looked up a picture for
// each button (only for the box to take it off again), the first box of a
// game came late and cost its megabytes.
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

#include "box_answerer.h"
#include "host/qt/boxes/box_buttons.h"
#include "test_field.h"

using testing::Look;
using testing::Rig;
using testing::SeenBox;
using testing::WhenBoxWaits;

namespace {

// A style that asks for pictures on dialog buttons, as the generic Linux
// desktop theme and KDE's do (the offscreen platform's theme asks for none,
// so without this Qt would look nothing up whatever the box did).
class IconsOnButtons final : public QProxyStyle {
public:
    IconsOnButtons() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// An icon theme of the test's own, made the only theme Qt looks in, and a
// count of the times any of its files or folders is opened. Qt reads a
// theme's index.theme the first time it looks an icon up in it, on Qt 6.4
// and 6.8 alike; each theme here has a fresh name, so no lookup of an
// earlier one is remembered.
class CountedIconTheme {
public:
    explicit CountedIconTheme(const QString& name) {
        const QString theme = folder_.filePath(name);
        QDir().mkpath(theme + QStringLiteral("/16x16/actions"));
        QFile index(theme + QStringLiteral("/index.theme"));
        if (index.open(QIODevice::WriteOnly))
            index.write(
                "[Icon Theme]\nName=Counted\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
        index.close();
        watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch_ >= 0) {
            watched_ =
                inotify_add_watch(watch_, QFile::encodeName(theme).constData(), IN_OPEN) >= 0 &&
                inotify_add_watch(watch_, QFile::encodeName(theme + QStringLiteral("/16x16/actions")).constData(),
                                  IN_OPEN) >= 0;
        }
        QIcon::setThemeSearchPaths({folder_.path()});
        QIcon::setThemeName(name);
        Opens();  // from here on
    }
    ~CountedIconTheme() {
        if (watch_ >= 0) ::close(watch_);
    }
    CountedIconTheme(const CountedIconTheme&) = delete;
    CountedIconTheme& operator=(const CountedIconTheme&) = delete;

    bool Watching() const { return folder_.isValid() && watched_; }

    // The opens since the last call.
    int Opens() {
        int opens = 0;
        alignas(inotify_event) char events[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (;;) {
            const ssize_t got = ::read(watch_, events, sizeof events);
            if (got <= 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->mask & IN_OPEN) ++opens;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    QTemporaryDir folder_;
    int watch_ = -1;
    bool watched_ = false;
};

}  // namespace

class BoxButtonsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setStyle(new IconsOnButtons); }

    void aBoxReadsNoIconTheme_data() {
        QTest::addColumn<host::BoxButtons>("buttons");
        QTest::addColumn<QMessageBox::StandardButtons>("offered");
        QTest::addColumn<QString>("theme");
        QTest::newRow("OK") << host::kOkOnly << QMessageBox::StandardButtons(QMessageBox::Ok) << "counted-ok";
        QTest::newRow("Yes or No") << host::kYesNo << (QMessageBox::Yes | QMessageBox::No) << "counted-yes-no";
    }
    void aBoxReadsNoIconTheme() {
        QFETCH(host::BoxButtons, buttons);
        QFETCH(QMessageBox::StandardButtons, offered);
        QFETCH(QString, theme);
        CountedIconTheme counted(theme);
        QVERIFY(counted.Watching());
        Rig rig;
        rig.Start(nullptr);
        SeenBox seen;
        auto watch = WhenBoxWaits([&](QMessageBox& box) {
            // Painted as the player sees it, then answered.
            box.repaint();
            seen = Look(box);
            box.accept();
        });
        rig.backend.ShowMessageBox({"Play again?", buttons, "Tumblewick!"});
        QVERIFY(watch->seen);
        QCOMPARE(seen.buttons, offered);
        QCOMPARE(seen.buttonsWithPictures, QStringList());
        QCOMPARE(counted.Opens(), 0);
        // And the count sees a lookup: one picture asked of the same theme.
        QVERIFY(QIcon::fromTheme(QStringLiteral("document-open")).isNull());
        QVERIFY(counted.Opens() > 0);
    }

    // The button is Qt's own standard one in all but its picture: its words
    // and mnemonic, its role, and the box knows it by its kind.
    void aPlainButtonIsQtsOwnButton_data() {
        QTest::addColumn<QMessageBox::StandardButton>("which");
        QTest::newRow("Yes") << QMessageBox::Yes;
        QTest::newRow("No") << QMessageBox::No;
        QTest::newRow("OK") << QMessageBox::Ok;
    }
    void aPlainButtonIsQtsOwnButton() {
        QFETCH(QMessageBox::StandardButton, which);
        QMessageBox qts;
        QPushButton* expected = qts.addButton(which);
        QVERIFY(!expected->icon().isNull());  // the style really does put pictures on them
        QMessageBox box;
        QPushButton* plain = host::qt::AddPlainButton(box, which);
        QVERIFY(plain);
        QVERIFY(plain->icon().isNull());
        QCOMPARE(plain->text(), expected->text());
        QCOMPARE(plain->shortcut(), expected->shortcut());
        QCOMPARE(box.button(which), plain);
        QCOMPARE(box.standardButton(plain), which);
        QCOMPARE(box.buttonRole(plain), qts.buttonRole(expected));
        QCOMPARE(plain->style(), QApplication::style());
        QVERIFY(!plain->testAttribute(Qt::WA_SetStyle));
    }
};

QTEST_MAIN(BoxButtonsTest)
#include "test_box_buttons.moc"
