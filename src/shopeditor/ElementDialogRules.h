#pragma once
// What the link, text, caption and music dialogs of the shop-page editor show
// for the items they are handed and what they hand back when the member
// confirms. The forms only move texts between these rules and their controls.
//
// Values are handed back exactly as they came unless the member changed them.
// A typed value that would break the template file (its record markers) or
// shift the entries of the list it is stored in ("{,}") is refused.
#include <QString>
#include <QStringList>

#include <optional>

// Why a typed value cannot be stored, or nothing when it can. `listEntry`:
// the value becomes one entry of a "{,}" list.
std::optional<QString> RefusedValueMessage(const QString& value, bool listEntry);

// The warning for an address that does not start with "http://" (any case),
// or nothing; an empty address is not warned about.
std::optional<QString> LinkAddressWarning(const QString& trimmedAddress);
std::optional<QString> MusicAddressWarning(const QString& trimmedAddress);

// The member's address as it is stored: blanks around it removed.
QString TrimmedAddress(const QString& address);

// Common outcome of confirming: either a refusal (the dialog stays open), or
// the warning to show (if any) and whether the items changed.
struct ConfirmOutcome {
    std::optional<QString> refusal;
    std::optional<QString> warning;
    bool changed = false;
};

// Link dialog: item 0 is the link field's "{,}" list; entry 1 the address,
// entry 2 the tip, the others pass through.
struct LinkShown {
    QString address;
    QString tip;
};
LinkShown LinkDialogShows(const QString& list);
struct LinkConfirm : ConfirmOutcome {
    QString address;  // trimmed, as the box then shows it
    QString list;     // the new item 0 when changed
};
LinkConfirm ConfirmLink(const QString& list, const QString& address, const QString& tip);

// Text dialog: item 0 the text, item 1 the address the text links to.
// The caption of labInfo for the text handed in.
QString TextDialogCaption(const QString& text);
// The text as the multi-line box holds it ("\n" between lines).
QString TextForBox(const QString& text);
struct TextConfirm : ConfirmOutcome {
    QString address;  // trimmed
    QString text;     // the new item 0: as handed in when the box holds it unchanged
};
TextConfirm ConfirmText(const QString& text, const QString& address, const QString& boxText,
                        const QString& typedAddress);

// Caption dialog: item 0 the slot ("0" to "7"), item 1 the eight captions.
struct CaptionShown {
    bool slotValid = false;
    QString caption;
};
CaptionShown CaptionDialogShows(const QString& slot, const QString& list);
struct CaptionConfirm : ConfirmOutcome {
    QString list;  // the new item 1: eight captions, each followed by "{,}"
};
CaptionConfirm ConfirmCaption(const QString& slot, const QString& list, const QString& caption);

// Music dialog: item 0 the music list (on, plays, address).
inline constexpr int kMusicCounts = 20;
struct MusicShown {
    bool noMusic = false;
    bool loop = true;
    // The count shown: one of "1" to "20", or a stored count outside them,
    // which the list then carries as an extra entry. Empty in loop mode.
    QString count;
    QString address;
};
MusicShown MusicDialogShows(const QString& list);
struct MusicConfirm : ConfirmOutcome {
    QString list;  // the new item 0: three entries, each followed by "{,}"
};
// `count` empty (no selection) is taken as "1".
MusicConfirm ConfirmMusic(const QString& list, bool noMusic, bool loop, const QString& count,
                          const QString& address);
