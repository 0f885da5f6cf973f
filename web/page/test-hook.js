// The test build of the page only (build-web/test-site): script lines from the
// address (?script=LINES, separated by ';') for the game to play first, in
// script time (web/main.cpp), and a shorter stall limit for downloads
// (?stall=SECONDS; the shipped page waits 10 s). The shipped page has no such hook.
'use strict';
window.Module = window.Module || {};
window.Module.testScript = new URLSearchParams(location.search).get('script') || '';
window.Module.stallSeconds = Number(new URLSearchParams(location.search).get('stall')) || undefined;
