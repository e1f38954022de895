// SPDX-License-Identifier: MIT
#pragma once

// A QDialog built from one of the program's dialog templates (resources/).
// Every control of the template becomes a real Qt widget at its place, found
// again by its number. What happens to the controls (commands, edit changes,
// slider moves, paints asking for a colour) reaches the window through the
// virtual hooks below, so a window class holds only its handlers.

#include "platform/dialog_units.h"

#include <QColor>
#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace talvenik {

namespace res {
struct DialogTemplate;
} // namespace res

class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    // Builds the widgets of dialog template templateId. A dialog opened with
    // no parent is application modal: it has no window of its own to hold
    // back, so it holds back every other window of the program while it is
    // open, and none of them can change what it shows meanwhile.
    explicit TemplateDialog(int templateId, QWidget* parent = nullptr);
    // The same for a template that is none of the program's resources, such
    // as a test's own. The dialog refers to it, so it must outlive the dialog.
    explicit TemplateDialog(const res::DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    ~TemplateDialog() override;

    int templateId() const { return m_templateId; }

    // The control with that id, or nullptr (controls without an id are not found).
    QWidget* item(int id) const;
    template <class W> W* itemAs(int id) const { return qobject_cast<W*>(item(id)); }

    // Control text. Statics, group boxes, buttons and edits. Setting the text
    // of an edit notifies a change exactly as typing does, also when the text
    // is the same as before.
    void setItemText(int id, const QString& text);
    // A static or a read-only edit lays out a text it will be given, and
    // renders its glyphs, while nothing waits for it; nothing is shown. Not
    // a text that would need another font than the control has: setting
    // that font lays the control's texts out anew.
    void prepareItemText(int id, const QString& text);
    QString itemText(int id) const;

    void enableItem(int id, bool enable);

    // Check boxes and radio buttons: 0 unchecked, 1 checked.
    int checkState(int id) const;
    void setCheckState(int id, int state);
    // Checks radio `check` and clears every other radio in first..last.
    void checkRadioButton(int first, int last, int check);

    // Pixel rectangle of a rectangle in dialog units, for this dialog's font.
    QRect mapDialogRect(const QRect& dialogUnits) const;
    DialogBaseUnits baseUnits() const;

    // The text colour control `id` is to be painted in now, or nullopt for the
    // default. The controls ask it at every paint; it forwards to
    // controlTextColour().
    std::optional<QColor> textColourFor(int id) const { return controlTextColour(id); }

    // The id of the default push button (the last one the template marks), or 0.
    int defaultButtonId() const;

protected:
    // A button, check box, radio button, notifying static or menu item was
    // chosen. The default ends the dialog for res::kOkCommand (accept) and
    // res::kCancelCommand (reject).
    virtual void handleCommand(int id);
    // The text of edit `id` changed, by typing, pasting, input method or setItemText.
    virtual void handleEditChange(int id);
    // Slider `id` moved or was set; position is its current position.
    virtual void handleSliderChange(int id, int position);
    // Asked each time control `id` is painted; nullopt keeps the default colour.
    virtual std::optional<QColor> controlTextColour(int id) const;

    // Escape sends res::kCancelCommand. Enter sends the command of the push
    // button that has the focus, else that of the default push button when it
    // is enabled (hidden or not), else res::kOkCommand when there is no
    // default button at all.
    // A subclass that wants neither key overrides this and swallows them.
    void keyPressEvent(QKeyEvent* event) override;
    // The close box, Alt+F4 and the like send res::kCancelCommand.
    void closeEvent(QCloseEvent* event) override;
    // Buttons and sliders keep their right and middle clicks, which therefore
    // never reach the dialog's surface.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TemplateDialogBuilder;
    struct Controls;

    // dialogTemplate is nullptr when there is no template of that number.
    TemplateDialog(int templateId, const res::DialogTemplate* dialogTemplate, QWidget* parent);

    int m_templateId;
    std::unique_ptr<Controls> m_controls;
};

} // namespace talvenik
