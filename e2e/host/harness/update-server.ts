// A release server as the updater meets it in the field, on loopback: HTTPS with a certificate
// from a throw-away CA (made here with openssl), reached through a CONNECT proxy under the test
// host name the test builds check, so the app finds it through the standard HTTPS_PROXY variable
// and trusts it through SSL_CERT_FILE, with verification on.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer as createHttpsServer, type Server } from 'node:https';
import {
  createServer as createHttpServer,
  type IncomingMessage,
  type Server as HttpServer,
  type ServerResponse,
} from 'node:http';
import {
  connect,
  createServer as createTcpServer,
  type AddressInfo,
  type Server as TcpServer,
  type Socket,
} from 'node:net';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { run } from '../../shared/processes';

export const updateHost = 'updates.stillwander.test';
export const manifestPath = '/releases/latest.json';

export type Route = (request: IncomingMessage, response: ServerResponse) => void;

async function makeCertificates(dir: string): Promise<{ ca: string; key: string; cert: string }> {
  const file = (name: string) => join(dir, name);
  await run('openssl', [
    'req',
    '-x509',
    '-newkey',
    'rsa:2048',
    '-nodes',
    '-days',
    '2',
    '-subj',
    '/CN=Stillwander test CA',
    '-keyout',
    file('ca.key'),
    '-out',
    file('ca.pem'),
  ]);
  await run('openssl', [
    'req',
    '-newkey',
    'rsa:2048',
    '-nodes',
    '-subj',
    `/CN=${updateHost}`,
    '-keyout',
    file('server.key'),
    '-out',
    file('server.csr'),
  ]);
  writeFileSync(file('server.ext'), `subjectAltName=DNS:${updateHost}\nextendedKeyUsage=serverAuth\n`);
  await run('openssl', [
    'x509',
    '-req',
    '-in',
    file('server.csr'),
    '-CA',
    file('ca.pem'),
    '-CAkey',
    file('ca.key'),
    '-CAcreateserial',
    '-days',
    '2',
    '-extfile',
    file('server.ext'),
    '-out',
    file('server.pem'),
  ]);
  return { ca: file('ca.pem'), key: file('server.key'), cert: file('server.pem') };
}

const listen = (server: Server | HttpServer | TcpServer) =>
  new Promise<number>((resolve) =>
    server.listen(0, '127.0.0.1', () => resolve((server.address() as AddressInfo).port)),
  );

export class UpdateServer {
  /** Every request path, in the order they came. */
  readonly requests: { path: string; headers: IncomingMessage['headers'] }[] = [];
  private readonly routes = new Map<string, Route>();
  private readonly tunnels = new Set<Socket>();

  private constructor(
    private readonly dir: string,
    /** The CA file the app must trust (its SSL_CERT_FILE). */
    readonly caFile: string,
    private readonly https: Server,
    private readonly proxy: TcpServer,
    /** The app's HTTPS_PROXY. */
    readonly proxyUrl: string,
  ) {}

  static async start(): Promise<UpdateServer> {
    const dir = mkdtempSync(join(tmpdir(), 'stillwander-update-server-'));
    const { ca, key, cert } = await makeCertificates(dir);
    const https = createHttpsServer({ key: readFileSync(key), cert: readFileSync(cert) }, (request, response) =>
      self.answer(request, response),
    );
    const httpsPort = await listen(https);
    // Only the test host is reachable through the proxy: anything else would mean the app went
    // somewhere the test did not send it.
    const proxy = createTcpServer((client) => {
      client.once('data', (head) => {
        const target = /^CONNECT ([^ ]+) HTTP/.exec(head.toString('latin1'))?.[1];
        if (target !== `${updateHost}:443`) return client.end('HTTP/1.1 403 Forbidden\r\n\r\n');
        const upstream = connect(httpsPort, '127.0.0.1', () => {
          client.write('HTTP/1.1 200 Connection established\r\n\r\n');
          client.pipe(upstream).pipe(client);
        });
        for (const socket of [client, upstream]) {
          self.tunnels.add(socket);
          socket.on('close', () => self.tunnels.delete(socket));
          socket.on('error', () => (socket === client ? upstream : client).destroy());
        }
      });
      client.on('error', () => client.destroy());
    });
    const proxyPort = await listen(proxy);
    const self: UpdateServer = new UpdateServer(dir, ca, https, proxy, `http://127.0.0.1:${proxyPort}`);
    return self;
  }

  /** The address the app would fetch `path` from. */
  url(path: string): string {
    return `https://${updateHost}${path}`;
  }

  route(path: string, answer: Route): void {
    this.routes.set(path, answer);
  }

  /** Serves `body` at `path`, with its Content-Length, or chunked (no length) in `pieces` writes. */
  serveFile(path: string, body: Buffer, { pieces }: { pieces?: number } = {}): void {
    this.route(path, (_request, response) => {
      if (!pieces) {
        response.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': body.length });
        return response.end(body);
      }
      response.writeHead(200, { 'Content-Type': 'application/octet-stream' });
      const size = Math.ceil(body.length / pieces);
      for (let start = 0; start < body.length; start += size) response.write(body.subarray(start, start + size));
      response.end();
    });
  }

  /** Serves `body` at `path` with its Content-Length, `bytesPerSecond` a second, until the client goes. */
  serveTrickle(path: string, body: Buffer, bytesPerSecond: number): void {
    this.route(path, (_request, response) => {
      response.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': body.length });
      let sent = 0;
      const tick = setInterval(() => {
        response.write(body.subarray(sent, sent + bytesPerSecond));
        sent += bytesPerSecond;
      }, 1000);
      response.on('close', () => clearInterval(tick));
    });
  }

  serveJson(path: string, value: unknown): void {
    this.route(path, (_request, response) => {
      response.writeHead(200, { 'Content-Type': 'application/json' });
      response.end(JSON.stringify(value));
    });
  }

  /** Forgets every route (all paths answer 404) and every request seen. */
  reset(): void {
    this.routes.clear();
    this.requests.length = 0;
  }

  /** The environment that points an app at this server. */
  env(): NodeJS.ProcessEnv {
    return { HTTPS_PROXY: this.proxyUrl, SSL_CERT_FILE: this.caFile };
  }

  async close(): Promise<void> {
    for (const socket of this.tunnels) socket.destroy();
    this.https.closeAllConnections();
    await Promise.all([this.https, this.proxy].map((server) => new Promise((resolve) => server.close(resolve))));
    rmSync(this.dir, { recursive: true, force: true });
  }

  private answer(request: IncomingMessage, response: ServerResponse): void {
    const path = request.url ?? '';
    this.requests.push({ path, headers: request.headers });
    const route = this.routes.get(path);
    if (route) return route(request, response);
    response.writeHead(404);
    response.end();
  }
}

/** A plain-HTTP server on loopback that answers 200 to everything and records what it was asked. */
export class PlainHttpServer {
  readonly requests: string[] = [];

  private constructor(
    private readonly server: HttpServer,
    private readonly port: number,
  ) {}

  static async start(): Promise<PlainHttpServer> {
    const server = createHttpServer((request, response) => {
      self.requests.push(request.url ?? '');
      response.writeHead(200, { 'Content-Type': 'application/octet-stream' });
      response.end('served in clear');
    });
    const self: PlainHttpServer = new PlainHttpServer(server, await listen(server));
    return self;
  }

  url(path: string): string {
    return `http://127.0.0.1:${this.port}${path}`;
  }

  async close(): Promise<void> {
    this.server.closeAllConnections();
    await new Promise((resolve) => this.server.close(resolve));
  }
}

/**
 * The base64 of the .minisig file that the real minisign makes for `file` with `secretKey`, its
 * trusted comment naming `version` as a release's does (none: minisign's default comment).
 */
export async function minisignSignature(file: string, secretKey: string, version?: string): Promise<string> {
  const comment =
    version === undefined ? [] : ['-t', `timestamp:1700000000\tfile:${basename(file)}\tversion:${version}`];
  await run('minisign', ['-S', '-s', secretKey, '-m', file, '-x', `${file}.minisig`, ...comment]);
  return readFileSync(`${file}.minisig`).toString('base64');
}
