// Joined to the front of wrendle.js: what the engine calls on the page.

// A picture the player shares: the Web Share API where the browser has it, else a download.
Module.wrendleOffer = function (path, title, text) {
  var bytes = FS.readFile(path);
  var name = path.substring(path.lastIndexOf('/') + 1);
  var file = typeof File === 'function' ? new File([bytes], name, { type: 'image/png' }) : null;
  if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
    navigator.share({ files: [file], title: title, text: text }).catch(function () {});
    return;
  }
  var url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
  var a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
};
