// The page's contract: every call between the page's script (page.js and its modules) and the
// program, in both directions, one line each. The page calls nothing else of the program and
// the program nothing else of the page; a constant both sides need (the picture's size, the
// names of the keys, the beep's timing) is written once, here on the C++ side, and handed to the
// page at start (PageStart).
//
// The program calls the page (Module.page.NAME in page.js; times are the page's milliseconds):
//   PageStart(contract)        start:        the program runs; the contract's constants as JSON
//   PageNow()                  now:          the page's clock
//   PageShow(rgba, w, h, ...)  show:         the parts of the picture (w by h pixels R, G, B, A)
//                                            that changed
//   PagePut(rgba, w, h, ...)   put:          parts of the picture scaled to its place
//   PagePlaced(x, y, w, h, s)  placed:       page_place's answer: the picture's place in device
//                                            pixels, and its whole scale (0: the program scales)
//   PageSpeak(text)            speak:        what the screen says (a Speech), for the live region
//   PageSetBeep(samples, n)    setBeep:      the beep's samples (their rate and timing are the
//                                            contract's "beep")
//   PageBeep()                 beep:         one beep
//   PageToggleFullScreen()     fullScreen:   F11's action
//   PageToggleWholeScale()     wholeScale:   F10's action
//   PageToggleSound()          toggleSound:  F9's action
//   PageToggleFlash()          toggleFlash:  F8's action
//   PageShowHelp()             showHelp:     F1's action
//   PagePaused(paused)         paused:       the replay's pause began (1) or ended (0)
//   PageProgramSays(text)      programSays:  the program's own part of the status line
//   PageWaitForKey()           waitForKey:   settles when a key comes
//   PageWaitFor(ms, key_ends)  waitFor:      settles after the time, or at a key where key_ends
//   PageEnded(status)          ended:        the program has ended
//   PageCursor(hand)           cursor:       the cursor over the picture a hand (1) or not (0)
//   PageTitle(text)            title:        the page's title: the name, and the status after it
//
// The program calls keep.js, the kept game in the browser's storage (Module.keep.NAME;
// page_journal_store.cpp holds their page side):
//   PageKeepOpen()             open:         settles with whether this tab keeps the game
//   PageKeepLength()           load:         the kept journal's length, or -1 for none
//   PageKeepCopy(out)          copyLoaded:   its bytes into the program's buffer
//   PageKeepSave(bytes, size)  save:         the journal to keep, in place of the one kept
//   PageKeepAppend(bytes, size) append:      bytes added at the end of the journal kept
//   PageKeepForget()           forget:       nothing kept any more
//   PageKeepSetAside(out, n)   setAside:     where an unreadable journal was put aside
//
// The page calls the program (exports, Module._NAME; each gives -1 when no game runs):
//   page_key(name, repeat, ch) a key pressed: by its number in the contract's "keys" (-1 for a
//                              key it does not name) and the character it typed (0 for none)
//   page_text(ch)              a character typed without a key (an input method, an on-screen
//                              key)
//   page_place(w, h, whole)    where the picture goes on a page of w by h device pixels
//   page_paint()               the whole picture, scaled to the last place, into the canvas
//   page_pointer(kind, x, y)   the pointer at a point of the canvas in its device pixels: kind
//                              by its number in the contract's "pointer" (pointer.js)
#pragma once

#include <cstdint>
#include <string>

extern "C" {
void PageStart(const char* contract_json);
double PageNow();
void PageShow(const std::uint8_t* rgba, int width, int height, const int* parts, int count);
void PagePut(const std::uint8_t* rgba, int width, int height, const int* parts, int count);
void PagePlaced(int x, int y, int width, int height, int scale);
void PageSpeak(const char* utf8);
void PageSetBeep(const float* samples, int count);
void PageBeep();
void PageToggleFullScreen();
void PageToggleWholeScale();
void PageToggleSound();
void PageToggleFlash();
void PageShowHelp();
void PagePaused(int paused);
void PageProgramSays(const char* utf8);
// These two wait on a promise, the program's stack unwound and rewound around them: their page
// side is imported under the name EM_ASYNC_JS gives it.
void PageWaitForKey()
    __attribute__((import_module("env"), import_name("__asyncjs__PageWaitForKey")));
void PageWaitFor(double ms, int key_ends)
    __attribute__((import_module("env"), import_name("__asyncjs__PageWaitFor")));
void PageEnded(int status);
void PageCursor(int hand);
void PageTitle(const char* utf8);

int page_key(int name, int repeat, int ch);
int page_text(int ch);
void page_place(int width, int height, int whole);
void page_paint();
int page_pointer(int kind, double x, double y);
}

namespace screen::page {

// What the exports ask of the page's backend (web_backend.cpp).
bool Running();
// A key pressed, by its number in the key table (any other number is a key the table does not
// name), and the character it typed (0 for none).
void Key(int name, bool repeat, char32_t ch);
void Text(char32_t ch);
int Dropped();
void Place(int width, int height, bool whole);
void Paint();
void Pointer(int kind, double x, double y);

// The contract's constants as JSON text, made from the program's own tables.
// With the program's own line of the help (Japanese, English; none when empty) after its goal.
std::string ContractJson(const std::string& help_japanese, const std::string& help_english);

}  // namespace screen::page
