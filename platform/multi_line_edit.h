// SPDX-License-Identifier: MIT
#pragma once

// A multi-line edit of a dialog template. Lines wrap at the right edge unless
// the template gives it a horizontal scroll bar; scroll bars and the frame
// are as the template says. Enter reaches the dialog (its default button)
// unless the template lets the edit keep it; Tab moves the focus on. The text
// colour is asked for each time the edit paints. A read-only edit keeps the
// laid-out documents of the texts it has shown last, as many as its owner
// asks for, so that going back to one of them costs no new layout, and the
// picture of the viewport each was last painted as, so that painting it
// again draws no text.
//
// A kept text set again shows ahead of its document: the window's next paint
// copies its picture, its bars take the range they had with it, and the
// edit takes the document itself only after that paint, from the event loop,
// or before anything else reaches the edit. Taking a document sets up the
// toolkit's text control anew (cursor, signals, the cursor's place worked
// out), which would otherwise hold up the key that changed the text. Until
// then text() reads the new text; the toolkit's own calls (toPlainText(),
// document()) still see the one before. Not while the edit has the keyboard
// or a selection, or a screen reader listens: these see the document itself.

#include "platform/kept_picture.h"
#include "resources/dialog_template.h"

#include <QColor>
#include <QImage>
#include <QPlainTextEdit>
#include <QSize>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class QTextDocument;

namespace talvenik {

class MultiLineEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    using ColourSource = std::function<std::optional<QColor>()>;

    // How many texts a read-only edit keeps laid out unless told otherwise.
    static constexpr std::size_t kDefaultKeptTexts = 12;

    explicit MultiLineEdit(res::Style style, QWidget* parent = nullptr);

    // Sets the text as the program does and sends exactly one contentsChanged(),
    // also when the text stays as it was. CR LF, CR and LF all end a line. The
    // edit then shows the first line.
    void replaceText(const QString& text);

    // A read-only edit lays the text out now, as replaceText() would, and
    // keeps it for when it is set; nothing is shown or sent. On the screen it
    // also draws the text's picture, so that the first time the text is set
    // it shows ahead of its document as a kept text does; elsewhere it draws
    // the first lines once where nothing shows, so that their glyphs are
    // rendered. An editable edit does nothing.
    void prepareText(const QString& text);

    // How many laid-out texts a read-only edit keeps, the one it shows
    // included (at least that one): the texts it goes back and forth between,
    // which only its owner knows. Beyond that, the one shown longest ago goes
    // first, at once when the number is lowered.
    void setKeptTexts(std::size_t count);
    std::size_t keptTexts() const { return m_keptTexts; }

    // The text with CR LF line ends.
    QString text() const;

    void setColourSource(ColourSource source);

    // Whether the next paint copies the picture the shown text was painted
    // as before, instead of drawing the text: it does once a read-only edit
    // has painted the text, unless the caret or a selection shows.
    bool paintsFromPicture();

    // The colour the text is drawn in right now.
    QColor currentTextColour() const;

    // Repaints the text when its colour source now answers another colour
    // than the one it was last painted in; replaceText() repaints a new text
    // itself. The frame and the scroll bars are left as they are.
    void refreshColour();

signals:
    // The text changed, by the user or by replaceText().
    void contentsChanged();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What a picture of the viewport was painted with: painted otherwise,
    // the same document would look different.
    struct PictureKey {
        QSize size;
        int vertical = 0, horizontal = 0; // scroll bar values
        qint64 palette = 0, viewportPalette = 0;
        bool enabled = true;
        bool active = false; // the window's: the palette's active or inactive colours
        friend bool operator==(const PictureKey&, const PictureKey&) = default;
    };
    // Where the bars stood with a document, at a viewport's size.
    struct BarRange {
        int minimum = 0, maximum = 0, pageStep = 0, singleStep = 0;
    };
    struct BarRanges {
        QSize viewport;
        BarRange vertical, horizontal;
    };
    struct Shown {
        QString text; // with LF line ends
        QTextDocument* document;
        int laidOutAside = -1; // the width it was laid out at aside, or -1
        // The viewport as it was painted with this document, or null.
        QImage picture;
        PictureKey pictureKey;
        // The bars as they stood when the edit last left the document.
        std::optional<BarRanges> bars;
    };

    // The document that shows `lines`, laid out already when it was shown before.
    QTextDocument* documentFor(const QString& lines);
    void forgetDocument(const QTextDocument* document);
    void forgetHiddenDocuments();
    // Deletes hidden documents, the oldest first, until no more than `room`
    // are kept or only the shown one is left.
    void keepAtMost(std::size_t room);
    // Lays a new document out where a shown one lies; false when that cannot
    // be made to match this edit, and the edit lays it out itself.
    bool layOutAside(QTextDocument* document);
    void showFirstLine();
    // Whether the edit is as a text may show ahead in: on the screen, read
    // only, without the keyboard or a selection, no screen reader listening,
    // its palette holding the text colour.
    bool mayShowAheadNow() const;
    // Whether a picture drawn now of a text not shown would be used when the
    // text is set.
    bool mayTakePictureAside() const;
    // Sets `next`, one of m_shown, for as long as it takes to draw its
    // picture and note its bars, then the edit's own document again, which
    // must be one of m_shown too.
    void takePictureAside(QTextDocument* next);
    // Draws a document's first lines where nothing shows: their glyphs are
    // rendered then.
    void drawAside(const QTextDocument& document) const;
    // The text the edit shows, with LF line ends.
    QString shownLines() const;
    // Shows `next`, one of m_shown: ahead of it where it may, else set now.
    // The bars of the document left are noted for when it comes back.
    void showDocument(QTextDocument* next);
    // The document the edit shows: the one shown ahead, or its own.
    const QTextDocument* shownDocument() const { return m_ahead ? m_ahead : document(); }
    const Shown* entryFor(const QTextDocument* document) const;
    Shown* entryFor(const QTextDocument* document);
    // Whether `next` may show ahead of its document: it is painted from its
    // picture as it stands and its bars are known.
    bool mayShowAhead(const Shown& next);
    // Takes the document shown ahead, if there is one.
    void takeDocumentShownAhead();
    BarRanges barRanges() const;
    void setBarRanges(const BarRanges& ranges);
    // Whether the palette holds the colour the text is drawn in right now.
    bool paletteHasTextColour() const;
    // Opaque where the viewport's own background is a solid colour.
    void followViewportBackground();
    // The picture the viewport may be painted from: null while the caret or
    // a selection shows, or the text can be typed into.
    Shown* pictureEntry();
    PictureKey pictureKey() const;
    // The viewport drawn into the shown document's picture, unless it holds
    // one painted the same way.
    void takePicture();

    res::Style m_style;
    bool m_replacing = false;
    PictureTaker m_pictureTaker;
    ColourSource m_colourSource;
    std::size_t m_keptTexts = kDefaultKeptTexts;
    // Read-only edits only, the most recently shown last; all owned by the edit.
    std::vector<Shown> m_shown;
    // A never shown copy of the edit that lays the kept documents out: an
    // edit lays a document out anew each time it is set, unless another edit
    // did so at the same width. Lives as long as the edit.
    QPlainTextEdit* m_layoutHost = nullptr;
    QTextDocument* m_hostDocument = nullptr;
    // The toolkit's text control inside the edit, whose signals are held
    // while a document shown ahead is taken: they would repaint the viewport
    // that shows that text already. Null if the toolkit names it otherwise;
    // then nothing shows ahead.
    QObject* m_textControl = nullptr;
    // Shown ahead of the edit's own document, or null; one of m_shown.
    QTextDocument* m_ahead = nullptr;
    bool m_takeQueued = false;
};

} // namespace talvenik
