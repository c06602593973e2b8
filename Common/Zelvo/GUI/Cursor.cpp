/*
 * Shares one platform cursor among clones by means of a counted record. A cursor built from a
 * platform cursor starts a record with a count of 1, and each clone joins it and adds one. Release
 * takes one off, and whoever brings the count to 0 returns the platform cursor and deletes the
 * record.
 */
#include "Zelvo/GUI/Cursor.h"

#include "Zelvo/GUI/PlatformOperations.h"

namespace Zelvo {
namespace GUI {

namespace {

// The position in the table is the id, so the order of the rows must not change.
const EStandardCursor kStandardCursors[] = {
    eArrowCursor,               // 0 normal
    ePointingHandCursor,        // 1 hand
    eCrosshairCursor,           // 2 cross
    eArrowCursor,               // 3 wait
    eResizeUpCursor,            // 4 up
    eResizeLeftRightCursor,     // 5 size
    eResizeLeftRightCursor,     // 6 size_h
    eResizeUpDownCursor,        // 7 size_v
    eArrowCursor,               // 8 size_up_left
    eArrowCursor,               // 9 size_up_right
    eOperationNotAllowedCursor, // 10 no
    eArrowCursor,               // 11 working
    eIBeamCursor,               // 12 Ibeam
    eOpenHandCursor,            // 13 open_hand
};

EStandardCursor StandardCursorOf(int id)
{
    // Taken from the table, so the range check follows when rows are added: 13 is the last valid
    // id now, while -1 and 14 give the arrow.
    const int count = static_cast<int>(sizeof kStandardCursors / sizeof kStandardCursors[0]);
    return id >= 0 && id < count ? kStandardCursors[id] : eArrowCursor;
}

} // namespace

CCursor::CCursor(void* platformCursor) : m_record(new CRecord(platformCursor)) {}

CCursor::CCursor(CRecord& record) : m_record(&record)
{
    ++m_record->count;
    m_record->changed.Notify();
}

CCursor::~CCursor()
{
    Release();
}

void* CCursor::GetNativeCursor() const
{
    return m_record != nullptr ? m_record->platformCursor : nullptr;
}

ICursor* CCursor::Clone() const
{
    return new CCursor(*m_record);
}

void CCursor::SetNativeCursor(void* platformCursor)
{
    // Other clones keep the old record and its platform cursor; if there are none, both are gone
    // before the new record is made.
    Release();
    m_record = new CRecord(platformCursor);
}

void CCursor::Release()
{
    // The member is cleared before the notification, so a listener that asks this object for its
    // native cursor gets null.
    CRecord* record = m_record;
    m_record = nullptr;
    --record->count;
    record->changed.Notify();
    if (record->count > 0)
        return;
    if (record->platformCursor != nullptr)
        GetGUIPlatformOperations().ReleaseCursor(record->platformCursor);
    delete record;
}

CCursor* CCursor::CreateStandard(int id)
{
    void* platformCursor = GetGUIPlatformOperations().CreateStandardCursor(StandardCursorOf(id));
    return platformCursor != nullptr ? new CCursor(platformCursor) : nullptr;
}

CCursor* CCursor::CreateFromFile(const char* fileName)
{
    void* platformCursor = GetGUIPlatformOperations().CreateCursorFromFile(fileName);
    return platformCursor != nullptr ? new CCursor(platformCursor) : nullptr;
}

} // namespace GUI
} // namespace Zelvo
