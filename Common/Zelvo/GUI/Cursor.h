#pragma once

// The toolkit's cursor: one platform cursor shared by every clone. The last clone to go gives
// the platform cursor back. Skins name the standard cursors by id (after "system::"):
//   0 normal, 1 hand, 2 cross, 3 wait, 4 up, 5 size, 6 size_h, 7 size_v, 8 size_up_left,
//   9 size_up_right, 10 no, 11 working, 12 Ibeam, 13 open_hand;
// the platform has no wait, diagonal-resize or working cursor, so those, and unknown ids, show
// the arrow. Main thread only.

#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/GUI/GUIInterfaces.h"

namespace Zelvo {
namespace GUI {

class CCursor : public ICursor
{
public:
    // Takes over one reference to the platform cursor (which may be null).
    explicit CCursor(void* platformCursor);
    CCursor(const CCursor&) = delete;
    CCursor& operator=(const CCursor&) = delete;
    ~CCursor() override;

    void* GetNativeCursor() const override;
    // Shares this cursor's record.
    ICursor* Clone() const override;
    // Leaves the shared record and holds the given cursor (taking over one reference) alone.
    void SetNativeCursor(void* platformCursor);

    // A new cursor over the platform's standard cursor for the id, or null when the platform
    // gives none; the caller deletes it.
    static CCursor* CreateStandard(int id);
    // A new cursor loaded from the file, or null (always, on OS X).
    static CCursor* CreateFromFile(const char* fileName);

private:
    struct CRecord
    {
        explicit CRecord(void* platformCursor) : platformCursor(platformCursor) {}

        Core::CEventProvider changed; // notified whenever the count changes
        void* platformCursor;
        int count = 1;
    };

    // A clone sharing the record.
    explicit CCursor(CRecord& record);
    void Release();

    CRecord* m_record;
};

} // namespace GUI
} // namespace Zelvo
