/*
 * Reports each message box on stderr, records it in a list shared by all threads, and then hands
 * it to the registered presenter unless presenting is switched off. The switch is either
 * process-wide or a scope object that affects its own thread. TakeShownMessageBoxes empties the
 * record.
 */
#include "Zelvo/GUI/MessageBoxes.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Zelvo {
namespace GUI {

namespace {

struct CShownBoxes
{
    std::mutex lock;
    std::vector<CShownMessageBox> boxes;
};

CShownBoxes& GetShownBoxes()
{
    static CShownBoxes shown;
    return shown;
}

// Function-local statics, so that a platform layer may register from its own static initialiser.
std::atomic<IMessageBoxPresenter*>& Presenter()
{
    static std::atomic<IMessageBoxPresenter*> presenter(nullptr);
    return presenter;
}

std::atomic<bool>& RecordOnly()
{
    static std::atomic<bool> recordOnly(false);
    return recordOnly;
}

// The CUnpresentedMessageBoxes alive on this thread.
thread_local int unpresentedScopes = 0;

const char* StyleName(EMessageBoxStyle style)
{
    switch (style)
    {
    case eErrorBoxStyle:
        return "error";
    case eWarningBoxStyle:
        return "warning";
    case eInfoBoxStyle:
        return "information";
    }
    // Reached only for a value outside the cases above.
    return "message";
}

void ShowMessageBox(EMessageBoxStyle style, const char* text, const char* title, void* parent)
{
    CShownMessageBox box{style, Core::CCharString(title), Core::CCharString(text)};
    std::fprintf(stderr, "[%s box] %s\n%s\n", StyleName(style), box.title.GetString(), box.text.GetString());
    {
        // The lock is released before presenting, because a presenter that showed another box from
        // within Present would otherwise block on it.
        CShownBoxes& shown = GetShownBoxes();
        std::lock_guard<std::mutex> guard(shown.lock);
        shown.boxes.push_back(box);
    }
    IMessageBoxPresenter* presenter = Presenter().load();
    if (presenter != nullptr && !RecordOnly().load() && unpresentedScopes == 0)
        presenter->Present(style, box.text.GetString(), box.title.GetString(), parent);
}

} // namespace

void ShowErrorBox(void* parent, const char* text, const char* title)
{
    ShowMessageBox(eErrorBoxStyle, text, title, parent);
}

void ShowWarningBox(void* parent, const char* text, const char* title)
{
    ShowMessageBox(eWarningBoxStyle, text, title, parent);
}

void ShowInfoBox(void* parent, const char* text, const char* title)
{
    ShowMessageBox(eInfoBoxStyle, text, title, parent);
}

void SetMessageBoxPresenter(IMessageBoxPresenter* presenter)
{
    // Kept as a bare pointer, so the presenter must stay alive until it is replaced or removed.
    Presenter().store(presenter);
}

void SetMessageBoxesRecordOnly(bool recordOnly)
{
    RecordOnly().store(recordOnly);
}

CUnpresentedMessageBoxes::CUnpresentedMessageBoxes()
{
    // A count rather than a flag, so nested scopes work; each must end on the thread that began
    // it.
    ++unpresentedScopes;
}

CUnpresentedMessageBoxes::~CUnpresentedMessageBoxes()
{
    --unpresentedScopes;
}

std::vector<CShownMessageBox> TakeShownMessageBoxes()
{
    CShownBoxes& shown = GetShownBoxes();
    std::lock_guard<std::mutex> guard(shown.lock);
    std::vector<CShownMessageBox> taken;
    // Swapping under the lock returns each box once and loses none added meanwhile.
    taken.swap(shown.boxes);
    return taken;
}

} // namespace GUI
} // namespace Zelvo
