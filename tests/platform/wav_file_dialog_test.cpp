// SPDX-License-Identifier: MIT
#include "platform/interval_timer.h"
#include "platform/wav_file_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST(WavFileDialog, OpensExistingWavFilesUnderItsOwnFilterName) {
    const auto dialog = talvenik::CreateWavFileDialog(nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("WAVファイル（*.wav） (*.wav)")});
    const auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 1);
    EXPECT_EQ(types->itemText(0), QStringLiteral("WAVファイル（*.wav）"));
}

// While the chooser is open, the timer keeps ticking; once it has ticked four
// times under the chooser (or after a long while, if the ticks stopped), the
// chooser is ended with the chosen file, or cancelled.
std::optional<QString> ChooseWhileTicking(const QString& file, int* ticksWhileOpen) {
    talvenik::IntervalTimer timer(387852, 10ms);
    QSignalSpy ticks(&timer, &talvenik::IntervalTimer::tick);
    constexpr qint64 kPatienceMs = 30000;
    qsizetype ticksAtOpen = -1;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            if (modal && waited.elapsed() > kPatienceMs)
                modal->close(); // something else came up: end the run
            return;
        }
        if (ticksAtOpen < 0) {
            ticksAtOpen = ticks.count();
            waited.restart();
        }
        *ticksWhileOpen = static_cast<int>(ticks.count() - ticksAtOpen);
        if (*ticksWhileOpen <= 3 && waited.elapsed() < kPatienceMs)
            return;
        poll.stop();
        if (file.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(file);
        // Typed into the name field, as a user would.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(file);
        static_cast<QDialog*>(dialog)->accept(); // the file dialog's own checks run
    });
    poll.start();
    timer.start();
    return talvenik::ChooseWavFile(nullptr);
}

TEST(WavFileDialog, ReturnsTheFullPathOrNothing) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("alarm.wav"));
    QFile f(wav);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    int ticks = 0;
    EXPECT_EQ(ChooseWhileTicking(wav, &ticks), wav);
    EXPECT_GT(ticks, 3);
    ticks = 0;
    EXPECT_EQ(ChooseWhileTicking(QString(), &ticks), std::nullopt);
    EXPECT_GT(ticks, 3);
}

} // namespace
