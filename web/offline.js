// The service worker (sw.js) keeps the page's files for playing offline. It is fetched past the
// HTTP cache, so a new build's worker is found at the next load. Where it cannot be registered
// the page plays on, online only, and says why on the console.
export function registerWorker() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  window.addEventListener('load', () => {
    navigator.serviceWorker
      .register('sw.js', {updateViaCache: 'none'})
      .catch((error) => console.warn(`karometteran: not kept for offline play: ${error.message}`));
  });
}
