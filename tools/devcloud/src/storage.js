// Storage under /storage/v1: public object downloads, and uploads with the service-role key (used to publish
// release manifests). Object metadata lives in storage.objects, bytes in the stand-in's own table.
import crypto from 'node:crypto';
import { readBody, sendJson, sendRaw } from './http-util.js';

function storageError(res, status, code, error, message) {
  // The storage API answers 400 with the real status inside the body.
  sendJson(res, status >= 500 ? 500 : 400, { statusCode: String(status), code, error, message });
}

function objectPath(parts) {
  const name = parts.join('/');
  if (name === '' || parts.some((p) => p === '' || p === '.' || p === '..')) return null;
  return name;
}

export function createStorage({ pool, roleOf }) {
  async function download(req, res, bucket, name) {
    const b = await pool.query('select id, public from storage.buckets where id = $1', [bucket]);
    if (!b.rowCount || !b.rows[0].public) {
      storageError(res, 404, 'NoSuchBucket', 'Bucket not found', 'Bucket not found');
      return;
    }
    const r = await pool.query(
      `select o.metadata, d.data, to_char(o.updated_at at time zone 'UTC', 'Dy, DD Mon YYYY HH24:MI:SS "GMT"') as modified
         from storage.objects o join devcloud.object_data d on d.object_id = o.id
        where o.bucket_id = $1 and o.name = $2`, [bucket, name]);
    if (!r.rowCount) {
      storageError(res, 404, 'NoSuchKey', 'not_found', 'Object not found');
      return;
    }
    const { metadata, data, modified } = r.rows[0];
    const etag = `"${metadata?.eTag || crypto.createHash('md5').update(data).digest('hex')}"`;
    const headers = {
      'Content-Type': metadata?.mimetype || 'application/octet-stream',
      ETag: etag,
      'Last-Modified': modified,
      'Cache-Control': `max-age=${metadata?.cacheControl || 3600}`,
      'Accept-Ranges': 'bytes',
      'X-Robots-Tag': 'none',
    };
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    sendRaw(res, 200, req.method === 'HEAD' ? Buffer.alloc(0) : data, { ...headers, 'Content-Length': data.length });
  }

  async function upload(req, res, bucket, name, upsert) {
    if (roleOf(req) !== 'service_role') {
      storageError(res, 403, 'AccessDenied', 'Unauthorized', 'new row violates row-level security policy');
      return;
    }
    const data = await readBody(req);
    const b = await pool.query('select 1 from storage.buckets where id = $1', [bucket]);
    if (!b.rowCount) {
      storageError(res, 404, 'NoSuchBucket', 'Bucket not found', 'Bucket not found');
      return;
    }
    const meta = {
      eTag: crypto.createHash('md5').update(data).digest('hex'),
      size: data.length,
      mimetype: req.headers['content-type'] || 'application/octet-stream',
      cacheControl: String(req.headers['cache-control'] || '3600').replace(/^max-age=/, ''),
    };
    const client = await pool.connect();
    try {
      await client.query('begin');
      const exists = await client.query('select id from storage.objects where bucket_id = $1 and name = $2 for update', [bucket, name]);
      let id;
      if (exists.rowCount) {
        if (!upsert) {
          await client.query('rollback');
          storageError(res, 409, 'Duplicate', 'Duplicate', 'The resource already exists');
          return;
        }
        id = exists.rows[0].id;
        await client.query('update storage.objects set metadata = $2, updated_at = now() where id = $1', [id, meta]);
        await client.query('update devcloud.object_data set data = $2 where object_id = $1', [id, data]);
      } else {
        const ins = await client.query('insert into storage.objects (bucket_id, name, metadata) values ($1, $2, $3) returning id', [bucket, name, meta]);
        id = ins.rows[0].id;
        await client.query('insert into devcloud.object_data (object_id, data) values ($1, $2)', [id, data]);
      }
      await client.query('commit');
      sendJson(res, 200, { Id: id, Key: `${bucket}/${name}` });
    } catch (e) {
      await client.query('rollback').catch(() => {});
      throw e;
    } finally {
      client.release();
    }
  }

  return async function handleStorage(req, res, url, subpath) {
    const parts = subpath.split('/').filter((p, i) => i > 0 || p !== '').map((p) => {
      try { return decodeURIComponent(p); } catch { return '..'; }
    });
    if (parts[0] === 'object' && parts[1] === 'public' && (req.method === 'GET' || req.method === 'HEAD')) {
      const name = objectPath(parts.slice(3));
      if (!parts[2] || !name) return storageError(res, 400, 'InvalidKey', 'Invalid key', 'Invalid key');
      return download(req, res, parts[2], name);
    }
    if (parts[0] === 'object' && parts[1] && parts[1] !== 'public' && (req.method === 'POST' || req.method === 'PUT')) {
      const name = objectPath(parts.slice(2));
      if (!name) return storageError(res, 400, 'InvalidKey', 'Invalid key', 'Invalid key');
      const upsert = req.method === 'PUT' || String(req.headers['x-upsert'] || '') === 'true';
      return upload(req, res, parts[1], name, upsert);
    }
    return storageError(res, 404, 'NotFound', 'not_found', 'Route not found');
  };
}
