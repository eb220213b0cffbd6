/*
 * Marks the current list row rejected or restores it by writing NOR_STATUS "T" or "F". Both first
 * check the row state and the right, and rejecting also asks for confirmation. write edits the
 * row, sets the flag and writes it through WriteRecord with the optional alsoWrite hook. Any
 * exception cancels the edit and is rethrown.
 */
#include "kit/RejectMark.h"

#include "data/Dataset.h"
#include "data/RecordWrite.h"
#include "kit/RegisterPage.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::kit {

bool RejectMark::Reject() {
    if (!mayChange()) return false;
    if (!widgets::Dialogs::askYesNo(m_window, "Noraidīt ierakstu?")) return false;
    return write("T");
}

// Undoing asks no confirmation.
bool RejectMark::UndoReject() { return mayChange() && write("F"); }

bool RejectMark::mayChange() const {
    // A closed, empty or rowless list, or one already being edited, refuses silently, before the
    // right check can show its message.
    if (!m_list.isOpen() || m_list.isEmpty() || m_list.currentRow() < 0 || m_list.isEditing())
        return false;
    return RequireRight(m_right, m_window);
}

bool RejectMark::write(const QString& flag) {
    const bool written = widgets::TryDataAction(m_window, [&] {
        m_list.edit();
        try {
            m_list.setValue("NOR_STATUS", flag);
            data::WriteRecord(m_list, [&] {
                if (alsoWrite) alsoWrite(flag);
            });
        } catch (...) {
            m_list.cancel();
            throw;
        }
    });
    // afterWrite hears both success and failure.
    if (afterWrite) afterWrite(written);
    return written;
}

}  // namespace dx::kit
