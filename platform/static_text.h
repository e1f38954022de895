// SPDX-License-Identifier: MIT
#pragma once

// A static text control of a dialog template. It lays its text out as the
// templates expect: left-aligned and word-wrapped, left-aligned on unbroken
// lines, or centred and word-wrapped; or as one vertically centred line. CR LF,
// CR and LF break lines, one em apart as the dialog font sets them
// (dialog_units.h), TABs move to the next stop every eight average character
// widths, '&' prefixes underline (unless the template says not to).
// A text that would not fit is drawn condensed across (caption_fit.h). The
// layout is worked out once for each text, font and size, and kept for a few
// texts shown before; the text colour is asked for each time the control paints.
//
// Screen readers see a label (accessible_controls.h). One that shows a value
// under a caption of its own elsewhere in the window (a result, a display)
// reads as that caption, with its text as its value; a link is a link that
// Tab reaches and Return or Space follow.

#include "platform/kept_picture.h"
#include "resources/dialog_template.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTextLayout;

namespace talvenik {

class StaticText : public QWidget {
    Q_OBJECT
public:
    using ColourSource = std::function<std::optional<QColor>()>;

    explicit StaticText(res::Style style, QWidget* parent = nullptr);
    ~StaticText() override;

    QString text() const { return m_text; }
    void setText(const QString& text);

    res::Style style() const { return m_style; }

    // Lays `text` out now and draws it once where nothing shows, as setText()
    // and the paint after it would, and keeps it with the texts shown
    // before: showing it later lays nothing out and draws its glyphs from
    // the font's cache. Nothing is shown or told.
    void prepareText(const QString& text);
    // Whether the control holds `text` laid out at its size, shown or kept
    // from before: showing it then lays nothing out.
    bool holdsLayoutFor(const QString& text) const;

    // Asked at every paint; nothing keeps the palette's colour. A disabled
    // control is always drawn in the palette's disabled colour.
    void setColourSource(ColourSource source);

    // The colour the text is drawn in right now.
    QColor currentTextColour() const;

    // Repaints the control when its colour source now answers another colour
    // than the one it was last painted in; setText() repaints a new text itself.
    void refreshColour();

    // The stretch (per cent) the text is drawn at: the widest at which it
    // fits, 100 when it fits as it stands or does not fit even condensed.
    int stretch() const;
    // Whether the text, condensed to stretch per cent, fits the control: no
    // line is wider than the control, and where the text wraps, the lines fit
    // the control's height and no word is broken across two of them.
    bool textFitsAt(int stretch) const;
    bool textFits() const { return textFitsAt(stretch()); }

    QSize sizeHint() const override;

    // Whether the next paint copies the picture the text was painted as
    // before, instead of drawing it: it does once the text has been painted
    // and kept its layout, while nothing it was painted with has changed
    // (size, colour, palette, font, the window's activation) and no focus
    // frame shows.
    bool paintsFromPicture() const;

    // Screen readers. With a caption, the control reads as the caption, and
    // its reading (the text on one line, then what `note` answers at that
    // moment, such as the class a value falls in) is its description. A
    // change of the reading is told to a listening screen reader; setText()
    // tells it of a new text, refreshAccessibleReading() of a new note.
    using NoteSource = std::function<QString()>;
    void setAccessibleCaption(const QString& caption, NoteSource note = {});
    QString accessibleCaption() const { return m_accessibleCaption; }
    // The text as one line, prefixes worked out, as a screen reader reads it.
    QString accessibleText() const;
    // Read as a screen reader reads it, the reading counts as told.
    QString accessibleReading() const;
    // Nothing happens while no screen reader listens, or for a control
    // without a caption.
    void refreshAccessibleReading();

    // A link: Tab reaches it (a click does not take the focus), Return and
    // Space follow it as a click does, the focus shows as a dotted frame
    // around its text, and screen readers see a link.
    void setLink(bool link);
    bool isLink() const { return m_link; }
    // Follows the link, or clicks a notifying static: emits clicked().
    void activate();

signals:
    // A left-button press on a notifying control (the template's notify style).
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Layout;
    // What a picture of the control was painted with: painted otherwise,
    // the same layout would look different.
    struct PictureKey {
        QSize size;
        qreal ratio = 1;
        QColor colour;
        qint64 palette = 0;
        bool enabled = true;
        bool active = false; // the window's: the palette's active or inactive colours
        friend bool operator==(const PictureKey&, const PictureKey&) = default;
    };
    PictureKey pictureKey() const;
    // Its background is a solid fill: nothing behind it shows.
    bool coversItself() const;
    void followBackground();
    // Only an opaque control is its picture: a copy replaces every pixel.
    bool mayUsePicture() const;
    // The control drawn into its layout's picture, unless that holds one
    // painted the same way.
    void takePicture();

    QRect textRect() const;
    std::unique_ptr<Layout> layOut(const QString& text, int stretch) const;
    // The layout of `text` at the widest stretch at which it fits.
    std::unique_ptr<Layout> fittedLayout(const QString& text) const;
    const Layout& layout() const;
    // Draws a layout where nothing shows: its glyphs are rendered then.
    void drawAside(const Layout& layout) const;
    // Keeps a layout with those of the texts shown before, the oldest of
    // them going first when the room runs out.
    void keepEarlier(const QString& text, std::unique_ptr<Layout> layout);
    void invalidateLayout();

    res::Style m_style;
    QString m_text;
    ColourSource m_colourSource;
    QColor m_paintedColour;                   // invalid until the first paint
    mutable std::unique_ptr<Layout> m_layout; // null until the next paint needs it
    // The layouts of the texts shown before, the most recent last: a result
    // control goes back and forth between a few texts.
    std::vector<std::pair<QString, std::unique_ptr<Layout>>> m_earlier;

    QString m_accessibleCaption;
    NoteSource m_noteSource;
    // The reading a screen reader last read or was told of.
    mutable QString m_toldReading;
    bool m_link = false;
    PictureTaker m_pictureTaker;
};

} // namespace talvenik
