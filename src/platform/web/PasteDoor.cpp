/*
 * Keeps a page's body markup within a length limit when content is pasted, dropped or committed by
 * an input method. script() fills in a JavaScript program that runs in the page: it estimates the
 * body's new length, refuses what goes over, writes plain texts of many lines itself in one step,
 * and undoes an insertion that grew too long after all. It answers through console lines that
 * begin with the token from newToken(), and report() turns such a line into a Report, so both need
 * the same token. handedOver() picks the commits meant for the page's door.commit().
 */
#include "platform/web/PasteDoor.h"

#include <QRandomGenerator>

#include "platform/text/PastedText.h"

namespace PasteDoor {

namespace {

// Markup a line of pasted text gets where the caret stands in no block of
// the page: a block of its own (<div>...</div>).
constexpr int kLineBlock = 11;

// Runs in every document of the view at its creation, before the page's own
// scripts: its listeners come first in the capture phase.
const char* const kScript = R"JS((function () {
  'use strict';
  // Run again on a document that has it: the new bound only.
  if (window.__pasteDoor) { window.__pasteDoor.limit = %1; return; }
  var door = window.__pasteDoor = {limit: %1};
  var TOKEN = '%2', BLOCK = %3, P = %4, BUSY = %5;
  var INSERTS = {insertText: 1, insertReplacementText: 1, insertFromYank: 1, insertFromPaste: 1,
                 insertFromPasteAsQuotation: 1, insertFromDrop: 1, insertCompositionText: 1,
                 insertFromComposition: 1};
  var judged = false, watch = null;

  function editable(t) {
    if (document.designMode === 'on') return true;
    var n = t && t.nodeType === 1 ? t : t && t.parentElement;
    return !!(n && n.isContentEditable);
  }
  function bodyLength() { return document.body ? document.body.innerHTML.length : 0; }
  function selectedLength() {
    var s = window.getSelection();
    if (!s || !s.rangeCount || s.isCollapsed) return 0;
    var d = document.createElement('div');
    for (var i = 0; i < s.rangeCount; ++i) d.appendChild(s.getRangeAt(i).cloneContents());
    return d.innerHTML.length;
  }
  // The one table of escapes (PastedText::escaped): a code unit in it is
  // written as its entity, any other bare; a tab has rules of its own.
  var ESC = P.ESCAPES;
  var ESC_RE = new RegExp('[' + Object.keys(ESC).map(function (k) {
    return '\\u' + ('000' + Number(k).toString(16)).slice(-4);
  }).join('') + ']', 'g');
  function escapeOne(m) { return ESC[m.charCodeAt(0)]; }
  // Whether the space at j of a run of k spaces from i of the line l is a
  // non-breaking one (PastedText, the same rule).
  function nonBreaking(l, i, k, j) {
    var at = i + j;
    if (at === 0 || at === l.length - 1) return true;
    if (j === 0 && l.charCodeAt(at - 1) === 9) return true;
    if (j === k - 1 && l.charCodeAt(at + 1) === 9) return true;
    return k >= 2 && j % 2 === 0;
  }
  // A line as the page's engine writes it (PastedText::lineMarkup).
  function lineMarkup(l) {
    var out = [], n = l.length, from = 0;
    for (var i = 0; i < n;) {
      var c = l.charCodeAt(i);
      if (c !== 9 && c !== 32) { ++i; continue; }
      if (i > from) out.push(l.substring(from, i).replace(ESC_RE, escapeOne));
      var end = i;
      while (end < n && l.charCodeAt(end) === c) ++end;
      if (c === 9) out.push(P.TAB_OPEN, l.substring(i, end), P.TAB_CLOSE);
      else for (var j = 0; j < end - i; ++j) out.push(nonBreaking(l, i, end - i, j) ? P.NBSP : ' ');
      from = i = end;
    }
    if (n > from) out.push(l.substring(from).replace(ESC_RE, escapeOne));
    return out.join('');
  }
  function linesOf(t) { return t.split(/\r\n|[\r\n\u2028\u2029]/); }
  // The text as the page writes it in one step (PastedText::markup).
  function keptLineMarkup(l) { return l.replace(ESC_RE, escapeOne); }
  function markupOf(t) { return P.BLOCK_OPEN + linesOf(t).map(keptLineMarkup).join(P.BR) + P.BLOCK_CLOSE; }
  // What the engine moves from the caret's block onto the inline elements
  // it copies for every line (the block's copies keep the rest).
  var MOVED = ['color'];
  // What each line of a pasted text is wrapped in (PastedText::Wrapping):
  // the engine copies the elements around the caret, up to and with its
  // block, for every line (<p>...</p>, or <p style=""><font color="...">
  // ...</font></p>); the caret's own line gets a copy of the inline ones.
  function lineWrapping() {
    var s = window.getSelection();
    var n = s && s.rangeCount ? s.getRangeAt(0).startContainer : null;
    if (n && n.nodeType !== 1) n = n.parentNode;
    var w = {line: 0, inlineOnly: 0, once: 0};
    for (; n && n.nodeType === 1 && n !== document.body && n !== document.documentElement; n = n.parentNode) {
      if (n.isContentEditable && !(n.parentNode && n.parentNode.isContentEditable)) break;  // the editing host
      var copy = n.cloneNode(false), d = window.getComputedStyle(n).display;
      if (d === 'inline' || d === 'contents') {
        w.line += copy.outerHTML.length;
        w.inlineOnly = w.line;
        continue;
      }
      if (w.line && copy.style) {
        var moved = document.createElement('span');
        for (var i = 0; i < MOVED.length; ++i) {
          var v = copy.style.getPropertyValue(MOVED[i]);
          if (!v) continue;
          moved.style.setProperty(MOVED[i], v);
          copy.style.removeProperty(MOVED[i]);
        }
        if (moved.getAttribute('style')) w.once = (' style="' + moved.getAttribute('style') + '"').length;
      }
      w.line += copy.outerHTML.length;
      return w;
    }
    w.line += BLOCK;
    return w;
  }
  // How much a text adds (PastedText::pageLength).
  function oneStepGrowth(t, w) { return markupOf(t).length + P.JOINED_LINE + w.line + w.once; }
  function textGrowth(t, wrapping) {
    var lines = linesOf(t);
    var w = wrapping === undefined ? lineWrapping() : wrapping, n = w.once;
    if (lines.length > P.ENGINE_LINES) return oneStepGrowth(t, w);
    n += lines.length > 1 ? lines.length * w.line : w.inlineOnly;
    for (var i = 0; i < lines.length; ++i) n += lines[i] ? lineMarkup(lines[i]).length : P.BR.length;
    return n;
  }
  door.markup = markupOf;
  door.textGrowth = textGrowth;
  // Markup as the page parses it; nothing of it runs or loads.
  function htmlGrowth(h) {
    var doc = new DOMParser().parseFromString(h, 'text/html');
    return doc.body ? doc.body.innerHTML.length : h.length;
  }
  // The engine pastes the markup, or the text alone (paste as plain text):
  // the longer counts.
  function growthOf(dt) {
    if (!dt) return 0;
    var h = dt.getData('text/html'), t = dt.getData('text/plain');
    return Math.max(h ? htmlGrowth(h) : 0, t ? textGrowth(t) : 0);
  }
  // A key the engine answers twice (its edit command, then its own key
  // binding when the command did nothing) is told once: the same refusal
  // again straight after is the same key.
  var told = {length: -1, at: 0};
  function report(length) {
    var now = Date.now();
    if (told.length === length && now - told.at < 1000) return;
    told = {length: length, at: now};
    console.log(TOKEN + length);
  }
  function judge(e, growth) {
    var before = bodyLength();
    var length = before - selectedLength() + growth;
    if (length <= door.limit) { watch = before; return; }
    e.preventDefault();
    e.stopImmediatePropagation();
    watch = null;
    report(length);
  }
  // The member hears of a long offer at once, before the page works on it,
  // and of every offer once the page has laid it out and answers again:
  // the program shows its busy pointer in between.
  var answering = false;
  function busyWith(t) { if (t && t.length > BUSY) console.log(TOKEN + 'busy'); }
  function answerWhenDone() {
    if (answering) return;
    answering = true;
    setTimeout(function () {
      answering = false;
      if (document.body) void document.body.offsetHeight;  // laid out
      console.log(TOKEN + 'answered');
    }, 0);
  }
  // A plain text of many lines the page writes itself, at once and as one
  // step the member can undo: the engine would lay it out block by block
  // for many seconds. Where the text is dropped, the caret goes there first.
  function writeInOneStep(t, e) {
    if (e) { e.preventDefault(); e.stopImmediatePropagation(); }
    var markup = markupOf(t);
    var before = bodyLength();
    var length = before - selectedLength() + oneStepGrowth(t, lineWrapping());
    if (length > door.limit) { watch = null; report(length); return; }
    if (e && e.type === 'drop' && document.caretRangeFromPoint) {
      var r = document.caretRangeFromPoint(e.clientX, e.clientY), s = window.getSelection();
      if (r && s) { s.removeAllRanges(); s.addRange(r); }
    }
    watch = before;
    // Inside another edit command (a script's paste) the engine takes no
    // second one: the text is written as soon as that one is done.
    if (!document.execCommand('insertHTML', false, markup))
      queueMicrotask(function () { document.execCommand('insertHTML', false, markup); });
  }
  // One key the engine answers with more than one paste (its edit command
  // and its own key binding, a page's script pasting on the key as well)
  // writes its text once: the same text again while the same key is held.
  var keys = 0, held = false, written = {key: -1, text: null};
  window.addEventListener('keydown', function () { ++keys; held = true; }, true);
  // A key let go where the page does not see it is let go all the same.
  ['keyup', 'blur', 'mousedown', 'contextmenu'].forEach(function (type) {
    window.addEventListener(type, function () { held = false; }, true);
  });
  function writtenAlready(t) {
    if (held && written.key === keys && written.text === t) return true;
    written = {key: held ? keys : -1, text: t};
    return false;
  }
  function offered(e) {
    answerWhenDone();
    if (!editable(e.target)) return;
    var d = e.clipboardData || e.dataTransfer;
    var types = d ? Array.prototype.slice.call(d.types || []) : [];
    var text = d && types.indexOf('text/html') < 0 ? d.getData('text/plain') : '';
    busyWith(text || (d && d.getData('text/html')));
    judged = true;
    setTimeout(function () { judged = false; }, 0);
    if (!text || linesOf(text).length <= P.ENGINE_LINES) { judge(e, growthOf(d)); return; }
    if (writtenAlready(text)) { e.preventDefault(); e.stopImmediatePropagation(); return; }
    writeInOneStep(text, e);
  }
  // An input method's commit of more than one line, or with marks the
  // engine stops at, handed over by the program: written as a long paste
  // is, at the caret, the NUL as the replacement mark the page shows for it.
  // A commit that ends a composition comes once the engine has put the
  // composition away (the program asks it to first): written before, it
  // would stand behind the caret the engine puts back.
  var composing = false, afterComposition = null;
  window.addEventListener('compositionstart', function () { composing = true; }, true);
  window.addEventListener('compositionend', function () {
    composing = false;
    var then = afterComposition;
    afterComposition = null;
    if (then) queueMicrotask(then);
  }, true);
  door.commit = function (t) {
    var s = window.getSelection();
    if (!s || !s.rangeCount || !editable(s.getRangeAt(0).startContainer)) return false;
    busyWith(t);
    function write() {
      answerWhenDone();
      if (linesOf(t).length > 1) writeInOneStep(t, null);
      else document.execCommand('insertText', false, t.replace(/\u0000/g, '\ufffd'));
    }
    if (!composing) { write(); return true; }
    afterComposition = write;
    // Should the engine keep its composition after all, the commit is not lost.
    setTimeout(function () { if (afterComposition === write) { afterComposition = null; write(); } }, 1000);
    return true;
  };
  window.addEventListener('paste', offered, true);
  window.addEventListener('drop', offered, true);
  window.addEventListener('beforeinput', function (e) {
    if (!INSERTS[e.inputType] || judged || !editable(e.target)) return;
    var growth;
    if (e.dataTransfer) growth = growthOf(e.dataTransfer);
    else if (e.data && e.data.length > 1) growth = textGrowth(e.data);
    else return;  // a key typed
    busyWith(e.data || (e.dataTransfer && e.dataTransfer.getData('text/plain')));
    answerWhenDone();
    if (e.cancelable) judge(e, growth);
    else watch = bodyLength();
  }, true);
  // What the page took beyond the count goes again at once.
  window.addEventListener('input', function () {
    if (watch === null) return;
    var before = watch, now = bodyLength();
    watch = null;
    if (now > door.limit && now > before) {
      document.execCommand('undo');
      report(now);
    }
  }, true);
})();)JS";

}  // namespace

// The limit counts the characters of body.innerHTML, markup included. The page compares body -
// selection + growth with it, and an equal length passes: with a limit of 1000, a body of 900 and
// a selection of 50, a growth of 150 goes in, while 200 gives 1050 and is refused. Running the
// script again on the same document replaces only the limit; the first run's token stays in use
// there.
QString script(qsizetype limit, const QString& token)
{
    return QString::fromLatin1(kScript)
        .arg(limit)
        .arg(token)
        .arg(kLineBlock)
        .arg(PastedText::script())
        .arg(kBusyOffer);
}

// The token stands between single quotes in the script, so it must hold no quote, backslash or
// line break. A page's own scripts write to the console too; 128 random bits keep their lines from
// matching the prefix by chance.
QString newToken()
{
    const quint64 a = QRandomGenerator::system()->generate64();
    const quint64 b = QRandomGenerator::system()->generate64();
    // Zero padding gives each half 16 hex digits, so a token has 11 + 32 + 1 = 44 characters; a
    // half of 255 becomes 00000000000000ff. The payload follows directly after the colon.
    return QStringLiteral("paste-door-%1%2:").arg(a, 16, 16, QLatin1Char('0')).arg(b, 16, 16, QLatin1Char('0'));
}

// door.commit() treats the two cases differently: several lines are written in one step after a
// check against the limit, while a single line, here because of its NUL, is inserted with U+FFFD
// for each NUL. True does not mean the text gets written, since door.commit() returns false when
// the caret is not in editable content.
bool handedOver(const QString& commit)
{
    // The line count has to agree with the script's linesOf(), which breaks at CR LF (as one), CR,
    // LF, U+2028 and U+2029; otherwise a commit of several lines here could be handled as a single
    // one there.
    return commit.contains(QChar(0)) || PastedText::lines(commit).size() > 1;
}

// For one offer the lines can come as busy, a length, then answered: the first two are written
// while the page handles the event, the last from a timer afterwards.
std::optional<Report> report(const QString& message, const QString& token)
{
    // Every string starts with an empty one, so without the first test a page's own "busy" or "42"
    // would pass for a report while there is no token.
    if (token.isEmpty() || !message.startsWith(token))
        return std::nullopt;
    // This view points into `message` and copies nothing, so it must not be kept beyond the call.
    const QStringView rest = QStringView(message).mid(token.size());
    // Sent for an offer longer than kBusyOffer; one of exactly that length sends nothing. The word
    // must match the script's spelling.
    if (rest == QLatin1String("busy"))
        return Report{Report::Kind::Busy};
    // Sent for short and refused offers too, so it can come with no busy before it. Offers made
    // before the page's timer fires share one answer, so the two kinds cannot be counted against
    // each other.
    if (rest == QLatin1String("answered"))
        return Report{Report::Kind::Answered};
    bool ok = false;
    const qsizetype length = rest.toLongLong(&ok);
    // An empty rest, other words or a number too large for 64 bits leave `ok` false. "-5" parses
    // well, so the sign needs its own test.
    if (!ok || length < 0)
        return std::nullopt;
    // The length is the estimate that was refused or, where the estimate passed but the result did
    // not, the length reached before the undo: with a limit of 1000, an estimate of 990 and a real
    // body of 1010 report 1010. The page leaves out the same length repeated within a second, so
    // two equal refusals may give one Report.
    return Report{Report::Kind::Refused, length};
}

}  // namespace PasteDoor
