// Answers the shell's folder browser that this thread opens: cancels it,
// chooses a folder, or chooses the computer itself (a folder without a path).
// A thread timer finds the browser among the thread's windows, so the answer
// does not wait for the browser to be activated: under emulation Wine's
// desktop process, through which activation goes, now and then dies as a
// session starts, and a browser waiting for it would wait for ever.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <string>

class BrowserAnswer {
public:
    explicit BrowserAnswer(std::string path = {}) : path_(std::move(path)) {
        current = this;
        timer_ = SetTimer(nullptr, 0, 50, OnTimer);
    }
    ~BrowserAnswer() {
        KillTimer(nullptr, timer_);
        current = nullptr;
    }
    BrowserAnswer(const BrowserAnswer&) = delete;
    BrowserAnswer& operator=(const BrowserAnswer&) = delete;

    void Choose(std::string path) { path_ = std::move(path); }
    void ChooseComputer() { computer_ = true; }
    int opened = 0;
    std::string caption;
    // The folders of the tree's selection as the browser opened, from the top
    // ("Desktop\My Computer\C:\..." as the tree names them).
    std::string openedAt;
    bool okEnabled = false;  // the OK button, with the computer chosen

private:
    // The browser: a shown dialog with a folder tree (a message box has none).
    static BOOL CALLBACK FindBrowser(HWND window, LPARAM found) {
        char className[64] = {};
        GetClassNameA(window, className, sizeof className);
        if (std::string(className) == "#32770" && IsWindowVisible(window) &&
            FindWindowExA(window, nullptr, "SysTreeView32", nullptr)) {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }
    static std::string SelectedFolders(HWND tree) {
        std::string folders;
        auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        for (; item; item = reinterpret_cast<HTREEITEM>(
                         SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)))) {
            char name[MAX_PATH] = {};
            TVITEMA tv{};
            tv.mask = TVIF_TEXT;
            tv.hItem = item;
            tv.pszText = name;
            tv.cchTextMax = sizeof name;
            SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
            folders = folders.empty() ? std::string(name) : std::string(name) + "\\" + folders;
        }
        return folders;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        if (!current) return;
        HWND window = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindBrowser, reinterpret_cast<LPARAM>(&window));
        if (!window || window == current->answered_) return;
        current->answered_ = window;
        char text[128] = {};
        GetWindowTextA(window, text, sizeof text);
        current->caption = text;
        current->openedAt = SelectedFolders(FindWindowExA(window, nullptr, "SysTreeView32", nullptr));
        ++current->opened;
        if (current->computer_) {
            LPITEMIDLIST computer = nullptr;
            SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer);
            SendMessageA(window, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(computer));
            current->okEnabled = IsWindowEnabled(GetDlgItem(window, IDOK)) != FALSE;
            // Pressed all the same, as if the browser had let it through.
            PostMessageA(window, WM_COMMAND, IDOK, 0);
            CoTaskMemFree(computer);
        } else if (current->path_.empty()) {
            PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        } else {
            SendMessageA(window, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(current->path_.c_str()));
            PostMessageA(window, WM_COMMAND, IDOK, 0);
        }
    }
    static inline BrowserAnswer* current = nullptr;
    UINT_PTR timer_ = 0;
    HWND answered_ = nullptr;
    std::string path_;
    bool computer_ = false;
};
