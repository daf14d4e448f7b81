#include "platform/web/PasteDoor.h"

#include <QRandomGenerator>

namespace PasteDoor {

namespace {

// Markup a line of pasted text gets where the caret stands in no block of
// the page: a block of its own (<div>...</div>).
constexpr int kLineBlock = 11;
// A tab stays a tab inside an element that keeps white space.
constexpr int kTab = 48;

// Runs in every document of the view at its creation, before the page's own
// scripts: its listeners come first in the capture phase.
const char* const kScript = R"JS((function () {
  'use strict';
  // Run again on a document that has it: the new bound only.
  if (window.__pasteDoor) { window.__pasteDoor.limit = %1; return; }
  var door = window.__pasteDoor = {limit: %1};
  var TOKEN = '%2', BLOCK = %3, TAB = %4;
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
  // A line as the page writes it: marks as entities, a run of spaces and a
  // space at either end as non-breaking ones.
  function lineLength(l) {
    var n = 0, space = true;
    for (var i = 0; i < l.length; ++i) {
      var c = l.charCodeAt(i);
      if (c === 38) n += 5;
      else if (c === 60 || c === 62) n += 4;
      else if (c === 160) n += 6;
      else if (c === 9) n += TAB;
      else if (c === 32) n += space || i === l.length - 1 ? 6 : 1;
      else n += 1;
      space = c === 32 || c === 9 || c === 160;
    }
    return n;
  }
  // What each line of a pasted text is wrapped in: the engine copies the
  // elements around the caret, up to and with its block, for every line
  // (<p>...</p>, or <p style="..."><font color="...">...</font></p>).
  function lineWrapping() {
    var s = window.getSelection();
    var n = s && s.rangeCount ? s.getRangeAt(0).startContainer : null;
    if (n && n.nodeType !== 1) n = n.parentNode;
    var cost = 0;
    for (; n && n.nodeType === 1 && n !== document.body && n !== document.documentElement; n = n.parentNode) {
      if (n.isContentEditable && !(n.parentNode && n.parentNode.isContentEditable)) break;  // the editing host
      cost += n.cloneNode(false).outerHTML.length;
      var d = window.getComputedStyle(n).display;
      if (d !== 'inline' && d !== 'contents') return cost;
    }
    return cost + BLOCK;
  }
  function textGrowth(t) {
    var lines = t.split(/\r\n|[\r\n\u2028\u2029]/);
    var n = lines.length > 1 ? lines.length * lineWrapping() : 0;
    for (var i = 0; i < lines.length; ++i) n += lineLength(lines[i]);
    return n;
  }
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
  function offered(e) {
    if (!editable(e.target)) return;
    judge(e, growthOf(e.clipboardData || e.dataTransfer));
    judged = true;
    setTimeout(function () { judged = false; }, 0);
  }
  window.addEventListener('paste', offered, true);
  window.addEventListener('drop', offered, true);
  window.addEventListener('beforeinput', function (e) {
    if (!INSERTS[e.inputType] || judged || !editable(e.target)) return;
    var growth;
    if (e.dataTransfer) growth = growthOf(e.dataTransfer);
    else if (e.data && e.data.length > 1) growth = textGrowth(e.data);
    else return;  // a key typed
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

QString script(qsizetype limit, const QString& token)
{
    return QString::fromLatin1(kScript).arg(limit).arg(token).arg(kLineBlock).arg(kTab);
}

QString newToken()
{
    const quint64 a = QRandomGenerator::system()->generate64();
    const quint64 b = QRandomGenerator::system()->generate64();
    return QStringLiteral("paste-door-%1%2:").arg(a, 16, 16, QLatin1Char('0')).arg(b, 16, 16, QLatin1Char('0'));
}

std::optional<qsizetype> refusedLength(const QString& message, const QString& token)
{
    if (token.isEmpty() || !message.startsWith(token))
        return std::nullopt;
    bool ok = false;
    const qsizetype length = message.mid(token.size()).toLongLong(&ok);
    if (!ok || length < 0)
        return std::nullopt;
    return length;
}

}  // namespace PasteDoor
