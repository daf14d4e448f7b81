/*
 * Supplies a script that acts only in a document whose content type is audio or video: there it
 * stretches the engine's one media element over the whole frame.
 */
#include "platform/web/SoundDocument.h"

namespace SoundDocument {

QString script()
{
    // videoWidth also reads 0 before the metadata has arrived, so readyState is tested first;
    // without that a film would be stretched too.
    static const char* const source = R"JS(
(function () {
  'use strict';
  var type = String(document.contentType || '');
  if (!/^(audio|video)\//i.test(type)) return;
  // The engine's media document: a body holding the one element it made.
  var media = document.querySelector('body > video[name="media"]');
  if (!media) return;
  function fill() {
    media.style.width = '100%';
    media.style.height = '100%';
  }
  if (/^audio\//i.test(type)) {
    fill();
    return;
  }
  // A video file without a picture is a sound too. Its metadata may have
  // come before this script ran, and then no loadedmetadata is sent again.
  function fillIfSound() {
    if (!media.videoWidth) fill();
  }
  if (media.readyState >= HTMLMediaElement.HAVE_METADATA) fillIfSound();
  else media.addEventListener('loadedmetadata', fillIfSound, {once: true});
})();
)JS";
    return QString::fromUtf8(source);
}

}  // namespace SoundDocument
