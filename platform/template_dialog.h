// SPDX-License-Identifier: MIT
#pragma once

// A QDialog built from one of the program's dialog templates (resources/).
// Every control of the template becomes a real Qt widget at its place, found
// again by its number. What the windows need from the window system comes in
// through the virtual hooks below, so a window class holds only its handlers.

#include <QColor>
#include <QDialog>
#include <QString>

#include <optional>

class QWidget;

namespace talvenik {

class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    // Builds the widgets of dialog template templateId. A dialog opened with
    // no parent is application modal, as a modal dialog of the system is.
    explicit TemplateDialog(int templateId, QWidget* parent = nullptr);
    ~TemplateDialog() override;

    int templateId() const { return m_templateId; }

    // The control with that id, or nullptr (controls without an id are not found).
    QWidget* item(int id) const;
    template <class W> W* itemAs(int id) const { return qobject_cast<W*>(item(id)); }

    // Control text. Statics, group boxes, buttons and edits. Setting the text
    // of an edit notifies a change exactly as typing does, also when the text
    // is the same as before.
    void setItemText(int id, const QString& text);
    QString itemText(int id) const;

    void enableItem(int id, bool enable);

    // Check boxes and radio buttons: 0 unchecked, 1 checked.
    int checkState(int id) const;
    void setCheckState(int id, int state);
    // Checks radio `check` and clears every other radio in first..last.
    void checkRadioButton(int first, int last, int check);

    // Pixel rectangle of a rectangle in dialog units, for this dialog's font.
    QRect mapDialogRect(const QRect& dialogUnits) const;

protected:
    // A button, check box, radio button, notifying static or menu item was
    // chosen. The default ends the dialog for 1 (accept) and 2 (reject).
    virtual void handleCommand(int id);
    // The text of edit `id` changed, by typing, pasting, input method or setItemText.
    virtual void handleEditChange(int id);
    // Slider `id` moved or was set; position is its current position.
    virtual void handleSliderChange(int id, int position);
    // Asked each time control `id` is painted; nullopt keeps the default colour.
    virtual std::optional<QColor> controlTextColour(int id) const;

private:
    friend class TemplateDialogBuilder;
    int m_templateId;
};

} // namespace talvenik
