// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-on tests' servers on 127.0.0.1: a real OpenID Connect provider, a stand-in for the
// SOTA spot-posting endpoint that checks each post's tokens against that provider, and a few
// /test/ routes through which a test plays the user's browser and scripts the stand-in.
//
// Started as `node server.mjs`; prints "listening <port>" once it answers and stops when its
// standard input closes (so a test that dies leaves nothing running).

import http from 'node:http';
import { Provider } from 'oidc-provider';
import { createLocalJWKSet, generateKeyPair, exportJWK, jwtVerify } from 'jose';

const ClientId = 'tarnlight-test';
// Signs in like the other but has no right to post spots.
const ReadOnlyClientId = 'tarnlight-readonly';
const Account = { sub: 'account-4711', callsign: 'G4TST' };

const server = http.createServer();
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const { port } = server.address();
const issuer = `http://127.0.0.1:${port}`;

const { privateKey } = await generateKeyPair('RS256');
const signingKey = { ...(await exportJWK(privateKey)), kid: 'test', alg: 'RS256', use: 'sig' };

const nativeClient = (clientId) => ({
  client_id: clientId,
  application_type: 'native',
  token_endpoint_auth_method: 'none',
  redirect_uris: ['http://127.0.0.1/'],
  response_types: ['code'],
  grant_types: ['authorization_code', 'refresh_token', 'urn:ietf:params:oauth:grant-type:device_code'],
});

const provider = new Provider(issuer, {
  clients: [nativeClient(ClientId), nativeClient(ReadOnlyClientId)],
  jwks: { keys: [signingKey] },
  findAccount: async (ctx, id) => ({
    accountId: id,
    claims: async () => ({ sub: id, callsign: Account.callsign }),
  }),
  claims: { openid: ['sub', 'callsign'] },
  // The provider the program meets puts the user's claims in the ID token as well.
  conformIdTokenClaims: false,
  // It also keeps a program signed in without asking for offline access.
  issueRefreshToken: async (ctx, client) => client.grantTypeAllowed('refresh_token'),
  ttl: { AccessToken: 300, IdToken: 300, RefreshToken: 14 * 24 * 3600, DeviceCode: 120 },
  features: {
    devInteractions: { enabled: true },
    deviceFlow: { enabled: true },
    revocation: { enabled: true },
    introspection: { enabled: true },
  },
  pkce: { methods: ['S256'], required: () => true },
  cookies: { keys: ['tarnlight-test-cookie-key'] },
});
const providerCallback = provider.callback();
const localKeys = createLocalJWKSet({ keys: [{ ...signingKey, d: undefined, p: undefined, q: undefined,
  dp: undefined, dq: undefined, qi: undefined }] });

// What the stand-in answers next, one status per post (then 201), and every post it saw.
let scriptedStatuses = [];
const posts = [];
let tokenRequests = 0;
// Answers the token endpoint gives instead of the provider's, one per request, while any are left.
let tokenAnswers = [];

async function readBody(req) {
  const chunks = [];
  for await (const chunk of req) chunks.push(chunk);
  return Buffer.concat(chunks).toString('utf8');
}

function send(res, status, body, type = 'application/json') {
  res.writeHead(status, { 'content-type': type });
  res.end(typeof body === 'string' ? body : JSON.stringify(body));
}

// A post's tokens, checked against the provider: the access token must be one it issued and still
// holds, the ID token signed by its key for the same client.
async function checkTokens(req) {
  const authorization = req.headers.authorization ?? '';
  if (!authorization.startsWith('Bearer ')) return { status: 401, reason: 'no bearer token' };
  const accessToken = await provider.AccessToken.find(authorization.slice(7));
  if (!accessToken) return { status: 401, reason: 'access token not valid' };
  try {
    await jwtVerify(req.headers.id_token ?? '', localKeys, { issuer, audience: accessToken.clientId });
  } catch (e) {
    return { status: 401, reason: `id token not valid: ${e.code}` };
  }
  if (accessToken.clientId === ReadOnlyClientId) return { status: 403, reason: 'client may not post' };
  return { status: 201, clientId: accessToken.clientId };
}

async function postSpot(req, res) {
  const text = await readBody(req);
  const check = await checkTokens(req);
  const status = check.status === 201 && scriptedStatuses.length > 0 ? scriptedStatuses.shift() : check.status;
  posts.push({
    body: text,
    authorization: req.headers.authorization ?? '',
    idToken: req.headers.id_token ?? '',
    contentType: req.headers['content-type'] ?? '',
    tokenValid: check.status === 201,
    status,
  });
  if (status === 201) send(res, 201, { id: posts.length });
  else send(res, status, check.reason ?? `scripted ${status}`, 'text/plain');
}

// A small cookie jar and redirect follower: the user's browser.
class Browser {
  cookies = new Map();

  async request(url, options = {}) {
    const headers = { ...(options.headers ?? {}) };
    const target = new URL(url, issuer);
    if (target.origin === issuer && this.cookies.size > 0)
      headers.cookie = [...this.cookies].map(([k, v]) => `${k}=${v}`).join('; ');
    const answer = await fetch(target, { ...options, headers, redirect: 'manual' });
    // Older runtimes lack getSetCookie: their joined header is cut before each "name=".
    const setCookies = answer.headers.getSetCookie?.()
      ?? (answer.headers.get('set-cookie') ?? '').split(/,(?=\s*[^;,=\s]+=)/).filter(Boolean);
    for (const line of setCookies.map((cookie) => cookie.trim())) {
      const [pair] = line.split(';');
      const at = pair.indexOf('=');
      this.cookies.set(pair.slice(0, at), pair.slice(at + 1));
    }
    return answer;
  }

  // Follows redirects on the provider; stops at the first address off it, or at a page.
  async follow(url, options) {
    let answer = await this.request(url, options);
    for (let hops = 0; hops < 20; hops += 1) {
      const location = answer.headers.get('location');
      if (!location) return { answer, url: new URL(url, issuer).href };
      url = new URL(location, issuer).href;
      if (!url.startsWith(issuer)) return { answer: null, url };
      answer = await this.request(url);
    }
    throw new Error('too many redirects');
  }

  static form(fields) {
    return {
      method: 'POST',
      headers: { 'content-type': 'application/x-www-form-urlencoded' },
      body: new URLSearchParams(fields).toString(),
    };
  }

  // Signs in and consents on the interaction pages until the provider sends the browser away.
  async interact(start, deny) {
    let step = await this.follow(start);
    for (let rounds = 0; step.answer && rounds < 4; rounds += 1) {
      const match = step.url.match(/\/interaction\/([^/?]+)/);
      if (!match) break;
      const page = await step.answer.text();
      const submit = `${issuer}/interaction/${match[1]}`;
      if (deny) step = await this.follow(`${submit}/abort`);
      else if (page.includes('name="login"'))
        step = await this.follow(submit, Browser.form({ prompt: 'login', login: Account.sub, password: 'x' }));
      else step = await this.follow(submit, Browser.form({ prompt: 'consent' }));
    }
    return step;
  }
}

function hiddenField(page, name) {
  return page.match(new RegExp(`name="${name}" value="([^"]*)"`))?.[1] ?? '';
}

// The user's side of a browser sign-in: from the authorization address to the redirect the
// provider sends the browser to. With `visit` the browser then opens that redirect (the loopback
// listener) and the page it showed comes back.
async function browse(request) {
  const browser = new Browser();
  const step = await browser.interact(request.url, request.deny);
  const result = { redirect: step.answer ? '' : step.url, status: 0, page: '' };
  if (!step.answer && request.visit) {
    const answer = await fetch(step.url, { redirect: 'manual' });
    result.status = answer.status;
    result.page = await answer.text();
  }
  return result;
}

// The user's side of a device sign-in: enters the code on the provider's page, confirms it, signs
// in and consents; the provider's closing page comes back.
async function enterDeviceCode(request) {
  const browser = new Browser();
  let page = await (await browser.request(`${issuer}/device`)).text();
  page = await (await browser.request(`${issuer}/device`,
    Browser.form({ xsrf: hiddenField(page, 'xsrf'), user_code: request.user_code }))).text();
  if (!page.includes('name="confirm"')) return { page };
  const confirmed = await browser.request(`${issuer}/device`,
    Browser.form({ xsrf: hiddenField(page, 'xsrf'), user_code: request.user_code, confirm: 'yes' }));
  const step = await browser.interact(new URL(confirmed.headers.get('location') ?? '/device', issuer).href);
  return { page: step.answer ? await step.answer.text() : '' };
}

async function testRoute(req, res, path) {
  const text = req.method === 'POST' ? await readBody(req) : '';
  const request = text ? JSON.parse(text) : {};
  switch (path) {
    case '/test/browse':
      return send(res, 200, await browse(request));
    case '/test/device':
      return send(res, 200, await enterDeviceCode(request));
    case '/test/script':
      scriptedStatuses = request.statuses ?? [];
      tokenAnswers = request.tokenAnswers ?? [];
      return send(res, 200, {});
    case '/test/posts':
      return send(res, 200, { posts, tokenRequests });
    default:
      return send(res, 404, {});
  }
}

server.on('request', async (req, res) => {
  try {
    const path = new URL(req.url, issuer).pathname;
    if (path.startsWith('/test/')) return await testRoute(req, res, path);
    if (path === '/api/spots' && req.method === 'POST') return await postSpot(req, res);
    if (path === '/token') {
      tokenRequests += 1;
      const scripted = tokenAnswers.shift();
      if (scripted) return send(res, scripted.status, scripted.body, scripted.type ?? 'application/json');
    }
    return providerCallback(req, res);
  } catch (e) {
    send(res, 500, { error: String(e) });
  }
});

process.stdin.on('end', () => process.exit(0));
process.stdin.on('close', () => process.exit(0));
process.stdin.resume();
console.log(`listening ${port}`);
