#!/usr/bin/env python3
"""Makes the raster fixtures of the GDAL reader tests from the shipped text grids, with GDAL's
own tools: an ESRI ASCII grid is written from a text grid (its header and the same value texts),
and gdal_translate makes every other format from it.

    make_raster_fixtures.py SAMPLES_DIR OUT_DIR
"""
import os
import shutil
import subprocess
import sys


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def read_grid(path):
    with open(path) as f:
        return [line.split() for line in f]


def write_text(path, rows):
    with open(path, 'w') as f:
        for r in rows:
            f.write(' '.join(r) + '\n')


def write_asc(path, rows, nodata=None, xll=0.0, yll=0.0, cell=1.0):
    with open(path, 'w') as f:
        f.write('ncols %d\nnrows %d\nxllcorner %.15g\nyllcorner %.15g\ncellsize %.15g\n'
                % (len(rows[0]), len(rows), xll, yll, cell))
        if nodata is not None:
            f.write('NODATA_value %s\n' % nodata)
        for r in rows:
            f.write(' '.join(r) + '\n')


def translate(src, dst, *opts):
    # The ESRI ASCII source is read in double precision, as the text loader reads it.
    run('gdal_translate', '-q', '-oo', 'DATATYPE=Float64', *opts, src, dst)


def main():
    samples, out = sys.argv[1], sys.argv[2]
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    o = lambda name: os.path.join(out, name)

    # Decimal grid: the shipped sample as it stands, in the formats that keep doubles.
    grid = read_grid(os.path.join(samples, 'peak-and-pit.txt'))
    write_text(o('pp.txt'), grid)
    write_asc(o('pp.asc'), grid)
    translate(o('pp.asc'), o('pp64.tif'), '-ot', 'Float64')
    translate(o('pp.asc'), o('pp.nc'), '-of', 'netCDF', '-ot', 'Float64')
    translate(o('pp.asc'), o('pp_ascii.grd'), '-of', 'GSAG')
    translate(o('pp.asc'), o('pp_surfer7.grd'), '-of', 'GS7BG')

    # A raw raster whose bytes read as a text matrix ("1 2" lines): only its header beside it
    # makes it GDAL's (EHdr), so the text read while the reader starts must give way.
    write_asc(o('digits.asc'), [['49', '32', '50', '10']] * 4)
    translate(o('digits.asc'), o('digits.bil'), '-of', 'EHdr', '-ot', 'Byte')

    # Integer grid (values x 1000, rounded): the formats of 16-bit or single-precision cells.
    ints = [[str(round(float(v) * 1000)) for v in r] for r in grid]
    write_text(o('ppi.txt'), ints)
    write_asc(o('ppi.asc'), ints)
    translate(o('ppi.asc'), o('ppi16.tif'), '-ot', 'Int16')
    translate(o('ppi.asc'), o('ppi_binary.grd'), '-of', 'GSBG')

    # SRTM tile: 1201 x 1201 integer cells (nearest neighbour of the sample), one degree.
    R, C = len(grid), len(grid[0])
    srtm = [[str(round(float(grid[r * R // 1201][c * C // 1201]) * 1000)) for c in range(1201)]
            for r in range(1201)]
    write_text(o('srtm.txt'), srtm)
    step = 1.0 / 1200
    write_asc(o('srtm.asc'), srtm, xll=6 - step / 2, yll=45 - step / 2, cell=step)
    translate(o('srtm.asc'), o('N45E006.hgt'), '-ot', 'Int16', '-of', 'SRTMHGT',
              '-a_srs', 'EPSG:4326')

    # Missing cells: a block of NODATA over the peak (rows 18-27, columns 20-34), as NODATA and as NaN.
    hole = [list(r) for r in grid]
    for r in range(18, 28):
        for c in range(20, 35):
            hole[r][c] = '-9999'
    write_asc(o('hole.asc'), hole, nodata='-9999')
    translate(o('hole.asc'), o('hole.tif'), '-ot', 'Float64')
    run('gdalwarp', '-q', '-dstnodata', 'nan', o('hole.tif'), o('hole_nan_tagged.tif'))
    run('gdal_translate', '-q', '-a_nodata', 'none', o('hole_nan_tagged.tif'), o('hole_nan.tif'))
    allmissing = [['-9999'] * 6 for _ in range(5)]
    write_asc(o('allmissing.asc'), allmissing, nodata='-9999')

    # Damaged and unusable files.
    with open(o('pp64.tif'), 'rb') as f:
        data = f.read()
    with open(o('truncated.tif'), 'wb') as f:
        f.write(data[:len(data) // 2])
    with open(o('one_d.cdl'), 'w') as f:
        f.write('netcdf one_d {\ndimensions:\n  x = 5 ;\nvariables:\n  double v(x) ;\n'
                'data:\n  v = 1, 2, 3, 4, 5 ;\n}\n')
    run('ncgen', '-o', o('one_d.nc'), o('one_d.cdl'))
    # Several variables: the first 2-D one (z, packed with a fill value) is the grid.
    with open(o('several.cdl'), 'w') as f:
        f.write('netcdf several {\ndimensions:\n  x = 5 ; y = 4 ; t = 2 ;\nvariables:\n'
                '  double v(x) ;\n  double w(t, y, x) ;\n  short z(y, x) ;\n'
                '    z:scale_factor = 0.5 ;\n    z:add_offset = 100. ;\n    z:_FillValue = -1s ;\n'
                '  double q(y, x) ;\n'
                'data:\n  v = 1, 2, 3, 4, 5 ;\n'
                '  z = 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, -1 ;\n'
                '  q = 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 ;\n}\n')
    run('ncgen', '-o', o('several.nc'), o('several.cdl'))

    # Large: 8000 x 6000 cells, beyond the budget of 4096 x 4096.
    run('gdal_translate', '-q', '-oo', 'DATATYPE=Float64', '-ot', 'Int16', '-outsize', '8000',
        '6000', '-r', 'bilinear', '-co', 'COMPRESS=DEFLATE', '-co', 'TILED=YES', o('ppi.asc'),
        o('large.tif'))
    # Huge: 100000 x 100000 cells, of which the file stores none (sparse): 80 GB as doubles.
    run('gdal_create', '-q', '-of', 'GTiff', '-outsize', '100000', '100000', '-ot', 'Byte',
        '-co', 'TILED=YES', '-co', 'SPARSE_OK=YES', o('huge.tif'))


if __name__ == '__main__':
    main()
