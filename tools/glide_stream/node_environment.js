// The program sees node's environment (GLIDE3X_SIMD, GLIDE3X_THREADS, ...),
// as a desktop program sees its own.
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  for (const name in process.env) ENV[name] = process.env[name];
});
