// The page's script, linted by make check-format: ESLint's recommended rules, and no failure
// let go in silence.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    rules: {
      eqeqeq: 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      'no-restricted-syntax': [
        'error',
        {
          selector:
            "CallExpression[callee.property.name='catch'] > ArrowFunctionExpression.arguments[body.type='BlockStatement'][body.body.length=0]",
          message: 'A failure is shown or logged with its cause, never let go in silence.',
        },
      ],
    },
  },
  {
    // The page's modules, in the browser. Their one global, Module, is emscripten's, written
    // by page.js through globalThis.
    files: ['web/*.js'],
    languageOptions: {ecmaVersion: 2022, sourceType: 'module', globals: globals.browser},
  },
  {
    // The service worker, a plain script the build writes its version and files into.
    files: ['web/sw.js.in'],
    languageOptions: {ecmaVersion: 2022, sourceType: 'script', globals: globals.serviceworker},
  },
];
