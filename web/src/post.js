// Appended to the loader (--post-js). The minimal runtime keeps the
// module's functions and memory views in its own scope: once the module is
// ready, the package (web/package/index.js) gets them on the object that
// createEcc200 resolves to, the views through getters because growing the
// memory makes new ones. A function added to src/binding.cpp is added here.
Module['ready'] = Module['ready'].then(function (m) {
  Object.assign(m, {
    '_ecc_buffer': _ecc_buffer,
    '_ecc_version': _ecc_version,
    '_ecc_error': _ecc_error,
    '_ecc_encode': _ecc_encode,
    '_ecc_check_size': _ecc_check_size,
    '_ecc_symbol': _ecc_symbol,
    '_ecc_details': _ecc_details,
    '_ecc_explain': _ecc_explain,
    '_ecc_explained_codewords': _ecc_explained_codewords,
    '_ecc_hint': _ecc_hint,
    '_ecc_explained_svg': _ecc_explained_svg,
    '_ecc_render': _ecc_render,
    '_ecc_output': _ecc_output,
  });
  Object.defineProperty(m, 'HEAPU8', { get: function () { return HEAPU8; } });
  Object.defineProperty(m, 'HEAP32', { get: function () { return HEAP32; } });
  return m;
});
