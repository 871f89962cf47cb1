// SPDX-License-Identifier: MIT
// --help and --version are answered, wherever they stand among Qt's own
// arguments, in the game's own words; anything else goes on to the game
// untouched.
#include <QtTest>

#include <sstream>
#include <vector>

#include "host/command_line.h"
#include "identity.h"
#include "project.h"

// Hands made-up argument lists to host::AnswerCommandLine, with a string stream to print to, and
// checks the status and the text that come back. A status without a value means that nothing was
// asked and nothing printed; 0 means that the answer was written. The table in answers_data feeds
// answers, one run for each row. The other two tests look further into the help text and at a
// stream that refuses what is written to it.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void answers_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("firstLine");  // of what it prints, when it answers
        const QString version = QStringLiteral("tumblewick ") + QString::fromUtf8(tumblewick::project::kVersion.data(),
                                                                                  tumblewick::project::kVersion.size());
        const QString usage = QStringLiteral("Usage: tumblewick [--help | --version]");
        QTest::newRow("nothing") << QStringList{} << false << QString();
        QTest::newRow("--version") << QStringList{"--version"} << true << version;
        QTest::newRow("--help") << QStringList{"--help"} << true << usage;
        QTest::newRow("after a Qt option") << QStringList{"-platform", "xcb", "--version"} << true << version;
        QTest::newRow("the first of the two decides") << QStringList{"--help", "--version"} << true << usage;
        QTest::newRow("Qt options alone") << QStringList{"-platform", "offscreen"} << false << QString();
        // Only the exact spelling counts: one letter more, one dash fewer or capitals leave the
        // line to the game.
        QTest::newRow("a near miss") << QStringList{"--versions", "-help", "--HELP"} << false << QString();
    }

    void answers() {
        QFETCH(QStringList, args);
        QFETCH(bool, answered);
        QFETCH(QString, firstLine);
        // Owns the characters that argv points into, so it is filled first and has to outlive both
        // calls below.
        std::vector<QByteArray> bytes{QByteArray("tumblewick")};
        for (const QString& a : args) bytes.push_back(a.toUtf8());
        std::vector<const char*> argv;
        for (const QByteArray& b : bytes) argv.push_back(b.constData());
        std::ostringstream out;
        const std::optional<int> status =
            host::AnswerCommandLine(tumblewick::Identity(), int(argv.size()), argv.data(), out);
        QCOMPARE(status.has_value(), answered);
        // The yes-or-no question has to agree with the answering call on every row.
        QCOMPARE(host::AsksHelpOrVersion(int(argv.size()), argv.data()), answered);
        const QString printed = QString::fromStdString(out.str());
        // Returns here because an empty status must not be dereferenced below.
        if (!answered) {
            QVERIFY2(printed.isEmpty(), qPrintable(printed));
            return;
        }
        QCOMPARE(*status, 0);
        QVERIFY2(printed.endsWith(QLatin1Char('\n')), qPrintable(printed));
        QCOMPARE(printed.section(QLatin1Char('\n'), 0, 0), firstLine);
    }

    // The help says what the game is in the project's own one line, right
    // after the usage, and ends with the two options.
    void helpGivesTheDescription() {
        const char* argv[] = {"tumblewick", "--help"};
        std::ostringstream out;
        QCOMPARE(host::AnswerCommandLine(tumblewick::Identity(), 2, argv, out), std::optional<int>(0));
        const QStringList lines = QString::fromStdString(out.str()).split(QLatin1Char('\n'));
        // Guards both indexes below: with at least four pieces, lines[2] and lines[size - 2]
        // exist.
        QVERIFY2(lines.size() > 3, qPrintable(lines.join('\n')));
        QCOMPARE(lines[2],
                 QString::fromUtf8(tumblewick::project::kDescription.data(), tumblewick::project::kDescription.size()) +
                     QLatin1Char('.'));
        QVERIFY2(!tumblewick::project::kDescription.empty(), "project() has no DESCRIPTION");
        QVERIFY2(out.str().find("tumblewick takes no options of its own") != std::string::npos, out.str().c_str());
        // The text ends in a newline, so split leaves an empty last piece and the last real line
        // is the one before it.
        QVERIFY2(lines[lines.size() - 2].startsWith(QStringLiteral("  --version")), qPrintable(lines.join('\n')));
    }

    // An answer that cannot be written ends in failure, not in silence.
    void unwritableAnswerFails() {
        const char* argv[] = {"tumblewick", "--version"};
        std::ostringstream out;
        // With badbit set every write to the stream fails. The status must still hold a value,
        // since the question was recognised, but not 0.
        out.setstate(std::ios::badbit);
        const std::optional<int> status = host::AnswerCommandLine(tumblewick::Identity(), 2, argv, out);
        QVERIFY(status.has_value());
        QVERIFY(*status != 0);
    }
};

QTEST_APPLESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
