// SPDX-License-Identifier: MIT
#pragma once

// The horizontal slider of a dialog template, with a trackbar's keys, which
// its players know: Left, Up and Page Up move toward the minimum, Right,
// Down and Page Down toward the maximum (a line or a page at a time), Home
// and End to the ends. Screen readers read its position
// through a readout (accessible_controls.h): the value it stands for, such as
// a period in seconds, and that value as the window shows it.

#include <QSlider>
#include <QString>

#include <functional>

namespace talvenik {

class TrackBar : public QSlider {
    Q_OBJECT
public:
    using ReadoutText = std::function<QString(int position)>;

    explicit TrackBar(QWidget* parent = nullptr);

    // Each position stands for position x unit (a period in seconds, say),
    // read as text(position). Without a readout a position stands for itself
    // and reads as its number.
    void setReadout(int unit, ReadoutText text);
    int readoutUnit() const { return m_unit; }
    QString readoutText(int position) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_unit = 1;
    ReadoutText m_text;
};

} // namespace talvenik
