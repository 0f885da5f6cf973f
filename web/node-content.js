// Under node (the script mode of the wasm build) the content comes from the
// packs beside hiddenten.js in the working folder (packs.json, packs/*.bin),
// all of it before main; the page fetches them itself (web/page/page.js).
if (typeof process === 'object' && typeof document === 'undefined') {
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    var fs = require('fs');
    var index = JSON.parse(fs.readFileSync('packs.json', 'utf8'));
    index.packs.forEach(function (pack) {
      var blob = fs.readFileSync(pack.url);
      pack.files.forEach(function (f) {
        var path = f[0];
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, new Uint8Array(blob.buffer, blob.byteOffset + f[1], f[2]));
      });
    });
  });
}
