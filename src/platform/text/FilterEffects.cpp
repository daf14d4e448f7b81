/*
 * Supplies a page script that turns the shadow and glow functions of a style attribute's filter
 * property into text-shadow rules. scan() visits the elements with a style attribute, filterOf()
 * picks the property out of the raw text, shadows() builds the shadow list, and the rule goes into
 * one adopted sheet. The selector matches the whole attribute text, so one rule serves every
 * element written alike, and `seen` spares repeated texts a second parse. Scanning runs once at
 * the start and again after changes; a pending timer gathers a burst of them into one scan 50 ms
 * later.
 */
#include "platform/text/FilterEffects.h"

namespace FilterEffects {

// With strength 2 a glow tries eight offsets on each of two rings; the second ring's diagonals
// round to 1px and repeat the first's, so add() drops four and, with the blurred shadow at the
// centre, 13 remain. A shadow with no direction or strength takes 225 degrees and 5 steps, from
// "-1px 1px" to "-4px 4px". Eight-digit colours carry alpha first: #80FF0000 becomes
// rgba(255,0,0,0.502). A function whose colour is not recognised is skipped, and the others still
// count.
QString script()
{
    // Bounded for any page: strength, rule count, the attribute's length and
    // the cache of attributes already seen. Colours are checked before they
    // reach the style sheet, so an attribute cannot add rules of its own.
    static const char* const source = R"JS(
(function () {
  'use strict';
  var MAX_RULES = 500, MAX_SEEN = 4000, MAX_STYLE = 4000, MAX_STRENGTH = 10;
  var sheet;
  try {
    sheet = new CSSStyleSheet();
    document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
  } catch (e) {
    return;
  }
  var seen = new Set();

  function colour(v) {
    v = String(v || '').trim().replace(/^['"]|['"]$/g, '');
    var m = /^#?([0-9a-f]{6})$/i.exec(v);
    if (m) return '#' + m[1];
    m = /^#?([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(v);
    if (m) {
      return 'rgba(' + parseInt(m[2], 16) + ',' + parseInt(m[3], 16) + ',' +
             parseInt(m[4], 16) + ',' + (parseInt(m[1], 16) / 255).toFixed(3) + ')';
    }
    if (/^[a-z]{3,30}$/i.test(v)) return v;
    return null;
  }

  function params(text) {
    var out = {};
    text.split(',').forEach(function (p) {
      var i = p.indexOf('=');
      if (i > 0) out[p.slice(0, i).trim().toLowerCase()] = p.slice(i + 1).trim();
    });
    return out;
  }

  function number(v, fallback, lo, hi) {
    var n = parseFloat(v);
    if (!isFinite(n)) n = fallback;
    return Math.min(hi, Math.max(lo, n));
  }

  function add(list, dx, dy, blur, c) {
    var s = dx + 'px ' + dy + 'px ' + blur + 'px ' + c;
    if (list.indexOf(s) < 0) list.push(s);
  }

  // The text shadows that stand for the filter functions in `value`.
  function shadows(value) {
    var re = /(shadow|glow)\s*\(([^)]*)\)/gi, m, list = [];
    while ((m = re.exec(value))) {
      var p = params(m[2]);
      var c = colour(p.color === undefined ? '#000000' : p.color);
      if (!c) continue;
      var strength = Math.round(number(p.strength, 5, 1, MAX_STRENGTH));
      var r, k;
      if (m[1].toLowerCase() === 'glow') {
        for (r = 1; r <= strength; ++r) {
          for (k = 0; k < 8; ++k) {
            var a = k * Math.PI / 4;
            add(list, Math.round(r * Math.cos(a)), Math.round(r * Math.sin(a)), 0, c);
          }
        }
        add(list, 0, 0, strength, c);
      } else {
        // Direction in degrees, clockwise from straight up.
        var d = number(p.direction, 225, -36000, 36000) * Math.PI / 180;
        for (k = 1; k <= strength; ++k)
          add(list, Math.round(k * Math.sin(d)), Math.round(-k * Math.cos(d)), 0, c);
      }
    }
    return list.join(', ');
  }

  // The engine drops the property it does not know, so it is read from the
  // attribute as written.
  function filterOf(style) {
    var parts = style.split(';');
    for (var i = 0; i < parts.length; ++i) {
      var j = parts[i].indexOf(':');
      if (j > 0 && parts[i].slice(0, j).trim().toLowerCase() === 'filter')
        return parts[i].slice(j + 1);
    }
    return null;
  }

  function scan() {
    var list = document.querySelectorAll('[style]');
    for (var i = 0; i < list.length && sheet.cssRules.length < MAX_RULES; ++i) {
      var style = list[i].getAttribute('style');
      if (!style || style.length > MAX_STYLE || seen.has(style) || !/filter/i.test(style)) continue;
      if (seen.size >= MAX_SEEN) seen.clear();
      seen.add(style);
      var f = filterOf(style);
      var ts = f ? shadows(f) : '';
      if (!ts) continue;
      try {
        sheet.insertRule('[style="' + CSS.escape(style) + '"]{text-shadow:' + ts + '}', sheet.cssRules.length);
      } catch (e) {
      }
    }
  }

  scan();
  var timer = 0;
  new MutationObserver(function () {
    if (!timer) timer = setTimeout(function () { timer = 0; scan(); }, 50);
  }).observe(document, {subtree: true, childList: true, attributes: true, attributeFilter: ['style']});
})();
)JS";
    // The limits are fixed in the source itself, so each call returns the same text.
    return QString::fromUtf8(source);
}

}  // namespace FilterEffects
