// A static server for the site on 127.0.0.1, for the browser tests and for
// `node serve.js DIR [PORT]` by hand. Serves files under its folder only.
import {createServer} from "node:http";
import {createReadStream, statSync} from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml", ".png": "image/png",
};

// `extra` maps URL paths ("/run.json") to contents served beside the site's
// files (a benchmark's recording).
export function serveSite(dir, port = 0, extra = {}) {
  const rootDir = path.resolve(dir);
  const server = createServer((req, res) => {
    let file;
    try {
      const url = new URL(req.url, "http://localhost");
      if (Object.hasOwn(extra, url.pathname)) {
        res.writeHead(200, {"content-type": types[path.extname(url.pathname)] || "application/octet-stream", "cache-control": "no-cache"});
        res.end(extra[url.pathname]);
        return;
      }
      file = path.resolve(rootDir, "." + decodeURIComponent(url.pathname));
      if (file !== rootDir && !file.startsWith(rootDir + path.sep)) throw new Error("outside");
      if (statSync(file).isDirectory()) file = path.join(file, "index.html");
      statSync(file);
    } catch {
      res.writeHead(404, {"content-type": "text/plain"});
      res.end("not found");
      return;
    }
    res.writeHead(200, {"content-type": types[path.extname(file)] || "application/octet-stream", "cache-control": "no-cache"});
    createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(port, "127.0.0.1", () => resolve(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const server = await serveSite(process.argv[2] || ".", Number(process.argv[3] || 8080));
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
}
